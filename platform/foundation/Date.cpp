/*
 * Supplies the current instant from the process's clock: either the system clock, shifted from the
 * Unix epoch to the 2001 reference date, or one whose seconds move only through set() and
 * advance().
 */
#include "platform/foundation/Date.hpp"

#include <atomic>
#include <chrono>

namespace foundation {

struct VirtualClockState {
    // Atomic, so one thread can read the time while another sets it.
    std::atomic<double> seconds;
};

Date SystemClock::now() const {
    using namespace std::chrono;
    double unix = duration<double>(system_clock::now().time_since_epoch()).count();
    return Date::fromUnix(unix);
}

// Copies of a clock share this state: moving one moves them all.
VirtualClock::VirtualClock(Date start) : state_(std::make_shared<VirtualClockState>()) {
    state_->seconds = start.timeIntervalSinceReferenceDate;
}
Date VirtualClock::now() const {
    return Date{state_->seconds.load()};
}
void VirtualClock::set(Date date) {
    state_->seconds = date.timeIntervalSinceReferenceDate;
}
void VirtualClock::advance(double seconds) {
    state_->seconds = state_->seconds.load() + seconds;
}

std::shared_ptr<Clock> Clock::makeShared() {
    return std::make_shared<SystemClock>();
}

Date Date::now() {
    return currentClock()->now();
}

} // namespace foundation
