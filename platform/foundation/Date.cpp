#include "platform/foundation/Date.hpp"

#include <atomic>
#include <chrono>
#include <mutex>

namespace foundation {

struct VirtualClockState {
    std::atomic<double> seconds;
};

namespace {
// Never destroyed: background threads read the clock until the process ends.
std::mutex& clockLock() {
    static auto* m = new std::mutex;
    return *m;
}
std::shared_ptr<Clock>& clockSlot() {
    static auto* c = new std::shared_ptr<Clock>(std::make_shared<SystemClock>());
    return *c;
}
} // namespace

Date SystemClock::now() const {
    using namespace std::chrono;
    double unix = duration<double>(system_clock::now().time_since_epoch()).count();
    return Date::fromUnix(unix);
}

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

std::shared_ptr<Clock> currentClock() {
    std::lock_guard guard(clockLock());
    return clockSlot();
}

void setCurrentClock(std::shared_ptr<Clock> clock) {
    std::lock_guard guard(clockLock());
    clockSlot() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

Date Date::now() {
    return currentClock()->now();
}

} // namespace foundation
