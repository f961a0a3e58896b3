/*
 * Notifies the observers first, then marks the built views as stale.
 */
#include "platform/declarative/ObservableObject.hpp"

#include "platform/declarative/Invalidation.hpp"

namespace declarative {

void ObservableObject::objectWillChange() {
    willChange_.notify();
    invalidate();
}

} // namespace declarative
