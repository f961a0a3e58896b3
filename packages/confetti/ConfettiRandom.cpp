/*
 * Makes uniform draws from one engine under a lock, since each draw changes the engine's state and
 * callers may share it.
 */
#include "packages/confetti/ConfettiRandom.hpp"

#include <cmath>

#include "platform/foundation/Shared.hpp"

ConfettiRandom& ConfettiRandom::shared() {
    return foundation::Shared<ConfettiRandom>::ref();
}

std::shared_ptr<ConfettiRandom> ConfettiRandom::makeShared() {
    return std::make_shared<ConfettiRandom>(std::random_device{}());
}

double ConfettiRandom::uniform(double lo, double hi) {
    std::lock_guard lock(mutex_);
    // Closed range: the upper end reachable as well.
    std::uniform_real_distribution<double> d(lo, std::nextafter(hi, INFINITY));
    // Rounding inside the distribution can yield its upper bound, which lies just above hi.
    return std::min(d(engine_), hi);
}

std::size_t ConfettiRandom::index(std::size_t count) {
    std::lock_guard lock(mutex_);
    // Both bounds are inclusive, hence count - 1; a count of 0 would wrap round to the largest
    // size.
    std::uniform_int_distribution<std::size_t> d(0, count - 1);
    return d(engine_);
}
