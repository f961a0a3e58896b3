/*
 * Asks the delegate for a style over the view's whole bounds, none once the delegate or view is
 * gone.
 */
#include "platform/ui/PointerInteraction.hpp"

#include "platform/ui/View.hpp"

namespace ui {

std::optional<PointerStyle> PointerInteraction::style() {
    auto d = delegate();
    auto v = view.lock();
    if (!d || !v || !d->respondsTo(PointerInteractionDelegate::Op::styleForRegion)) return std::nullopt;
    return d->pointerInteractionStyleFor(*this, PointerRegion{v->bounds()});
}

} // namespace ui
