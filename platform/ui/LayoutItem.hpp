#pragma once
// A view or a layout guide: one side of a constraint.
#include <memory>

namespace ui {

class View;
class LayoutGuide;

struct LayoutItem {
    std::weak_ptr<View> view;
    std::weak_ptr<LayoutGuide> guide;
    bool isNull() const { return view.expired() && guide.expired(); }
    // The view the item lives in (the guide's owning view).
    std::shared_ptr<View> owningView() const;
};

} // namespace ui
