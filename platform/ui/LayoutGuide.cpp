/*
 * Derives a guide's rectangle from its owner's current bounds and insets, or returns the stored
 * frame for a custom one; empty once the owner is gone.
 */
#include "platform/ui/LayoutGuide.hpp"

#include "platform/ui/View.hpp"

namespace ui {

Rect LayoutGuide::layoutFrame() const {
    auto v = owner_.lock();
    if (!v) return {};
    if (kind_ == Kind::safeArea) return v->bounds().inset(v->safeAreaInsets());
    if (kind_ == Kind::layoutMargins) {
        EdgeInsets m = v->layoutMargins();
        if (v->insetsLayoutMarginsFromSafeArea()) m = m + v->safeAreaInsets();
        return v->bounds().inset(m);
    }
    return customFrame_;
}

} // namespace ui
