/*
 * Resolves an item to its view, directly or through its guide's owner; null when neither leads to
 * a living view.
 */
#include "platform/ui/LayoutItem.hpp"

#include "platform/ui/LayoutGuide.hpp"
#include "platform/ui/View.hpp"

namespace ui {

std::shared_ptr<View> LayoutItem::owningView() const {
    if (auto v = view.lock()) return v;
    if (auto g = guide.lock()) return g->owningView();
    return nullptr;
}

} // namespace ui
