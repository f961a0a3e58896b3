/*
 * Gets the recorder that the feedback generators share from foundation::Shared.
 */
#include "platform/media/HapticRecorder.hpp"

#include "platform/foundation/Shared.hpp"

namespace media {

HapticRecorder& HapticRecorder::shared() {
    return foundation::Shared<HapticRecorder>::ref();
}

} // namespace media
