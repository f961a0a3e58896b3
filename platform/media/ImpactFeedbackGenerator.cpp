/*
 * Turns each call into a text event for the shared recorder, with the style as its number: heavy
 * gives "impact:2".
 */
#include "platform/media/ImpactFeedbackGenerator.hpp"

#include <string>

#include "platform/media/HapticRecorder.hpp"

namespace media {

void ImpactFeedbackGenerator::prepare() {
    HapticRecorder::shared().record("impact-prepare:" + std::to_string(static_cast<int>(style_)));
}

void ImpactFeedbackGenerator::impactOccurred() {
    HapticRecorder::shared().record("impact:" + std::to_string(static_cast<int>(style_)));
}

} // namespace media
