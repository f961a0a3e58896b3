/*
 * Passes a feedback kind to the installed sink, or drops it when there is none.
 */
#include "app/charts/ChartFeedback.hpp"

#include <mutex>
#include <utility>

namespace {
std::mutex mutex;
ChartFeedback::Sink& sink() {
    static ChartFeedback::Sink s;
    return s;
}
} // namespace

void ChartFeedback::play(std::uint8_t kind) {
    Sink current;
    {
        // The sink is copied under the lock and called after its release, so a sink may itself
        // call play or setSink without deadlocking.
        std::lock_guard lock(mutex);
        current = sink();
    }
    if (current) current(kind);
}

ChartFeedback::Sink ChartFeedback::setSink(Sink s) {
    std::lock_guard lock(mutex);
    return std::exchange(sink(), std::move(s));
}
