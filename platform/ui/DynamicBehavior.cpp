/*
 * Removes every entry of the given view, including repeated ones; an unknown view changes nothing.
 */
#include "platform/ui/DynamicBehavior.hpp"

#include <algorithm>

#include "platform/ui/View.hpp"

namespace ui {

void DynamicBehavior::removeItem(const View* item) {
    items_.erase(std::remove_if(items_.begin(), items_.end(), [&](auto& v) { return v.get() == item; }),
                 items_.end());
}

} // namespace ui
