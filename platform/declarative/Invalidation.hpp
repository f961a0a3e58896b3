#pragma once
// The generation of declarative view state: every change of a view's state or of an observed
// object moves it, so a host knows its drawing is stale and builds the views again.
#include <cstdint>

namespace declarative {

std::uint64_t stateGeneration();
void invalidate();

} // namespace declarative
