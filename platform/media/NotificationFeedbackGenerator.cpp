/*
 * Sends text events to the shared recorder; an occurrence carries its type as the enum's number, a
 * prepare carries no type.
 */
#include "platform/media/NotificationFeedbackGenerator.hpp"

#include <string>

#include "platform/media/HapticRecorder.hpp"

namespace media {

void NotificationFeedbackGenerator::prepare() {
    HapticRecorder::shared().record("notification-prepare");
}

void NotificationFeedbackGenerator::notificationOccurred(NotificationFeedbackType type) {
    HapticRecorder::shared().record("notification:" + std::to_string(static_cast<int>(type)));
}

} // namespace media
