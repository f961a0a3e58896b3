#include "platform/declarative/Invalidation.hpp"

#include <atomic>

namespace declarative {
namespace {
std::atomic<std::uint64_t> generation{1};
} // namespace

std::uint64_t stateGeneration() {
    return generation.load();
}

void invalidate() {
    ++generation;
}

} // namespace declarative
