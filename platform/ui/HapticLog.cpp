/*
 * Guards the list of haptic events with one mutex, so threads can add and clear; readers get a
 * copy and can go through it without the lock.
 */
#include "platform/ui/HapticLog.hpp"

namespace ui {

void HapticLog::add(std::string event) {
    std::lock_guard guard(mutex_);
    events_.push_back(std::move(event));
}

std::vector<std::string> HapticLog::events() const {
    std::lock_guard guard(mutex_);
    return events_;
}

void HapticLog::clear() {
    std::lock_guard guard(mutex_);
    events_.clear();
}

namespace haptics {
std::vector<std::string> log() {
    return HapticLog::shared().events();
}
void clearLog() {
    HapticLog::shared().clear();
}
} // namespace haptics

} // namespace ui
