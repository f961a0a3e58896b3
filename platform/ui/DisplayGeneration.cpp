/*
 * One process-wide atomic counter, starting at 1, which any thread may bump or read.
 */
#include "platform/ui/DisplayGeneration.hpp"

#include <atomic>

namespace ui {

namespace {
std::atomic<std::uint64_t> generation{1};
} // namespace

std::uint64_t displayGeneration() {
    return generation.load();
}
void markDisplayChanged() {
    ++generation;
}

} // namespace ui
