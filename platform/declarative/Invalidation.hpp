#pragma once
// The generation of declarative view state: every change of a view's state or of an observed
// object moves it, so a host knows its drawing is stale and builds the views again. A change that
// plays on the clock (an animated or delayed one) also says until when the views follow the clock:
// hosts build them again at every drawing until then.
#include <cstdint>

#include "platform/foundation/Date.hpp"

namespace declarative {

std::uint64_t stateGeneration();
void invalidate();
// Views change with the clock until `end`.
void animateUntil(foundation::Date end);
// The end of the latest change on the clock (the reference date before any).
foundation::Date animationEnd();

} // namespace declarative
