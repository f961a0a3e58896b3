/*
 * Writes each feedback type as a text entry to the shared haptic log; a value other than success
 * or warning counts as an error.
 */
#include "platform/ui/NotificationFeedbackGenerator.hpp"

#include "platform/ui/HapticLog.hpp"

namespace ui {

void NotificationFeedbackGenerator::notificationOccurred(Type t) {
    HapticLog::shared().add(t == Type::success   ? "notification.success"
                            : t == Type::warning ? "notification.warning"
                                                 : "notification.error");
}

} // namespace ui
