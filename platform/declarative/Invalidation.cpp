/*
 * Keeps two process-wide atomics, a change counter and the latest animation end, which threads can
 * read and move without a lock.
 */
#include "platform/declarative/Invalidation.hpp"

#include <atomic>

namespace declarative {
namespace {
std::atomic<std::uint64_t> generation{1};
std::atomic<double> animatedUntil{0};
} // namespace

std::uint64_t stateGeneration() {
    return generation.load();
}

void invalidate() {
    ++generation;
}

void animateUntil(foundation::Date end) {
    double seen = animatedUntil.load();
    // A failed exchange reloads seen, so a later end stored meanwhile is kept.
    while (seen < end.timeIntervalSinceReferenceDate &&
           !animatedUntil.compare_exchange_weak(seen, end.timeIntervalSinceReferenceDate)) {
    }
}

foundation::Date animationEnd() {
    return foundation::Date{animatedUntil.load()};
}

} // namespace declarative
