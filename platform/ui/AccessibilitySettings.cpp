/*
 * Keeps the Reduce Motion flag in a function-local static, off at first, and posts a notification
 * only after storing a changed value, so observers reading the flag see the new one.
 */
#include "platform/ui/AccessibilitySettings.hpp"

#include "platform/foundation/NotificationCenter.hpp"

namespace ui::accessibility {

namespace {

bool& reduceMotion() {
    static bool enabled = false;
    return enabled;
}

} // namespace

bool isReduceMotionEnabled() {
    return reduceMotion();
}

void setReduceMotionEnabled(bool enabled) {
    if (reduceMotion() == enabled) return;
    reduceMotion() = enabled;
    foundation::NotificationCenter::defaultCenter().post(reduceMotionStatusDidChangeNotification, nullptr);
}

} // namespace ui::accessibility
