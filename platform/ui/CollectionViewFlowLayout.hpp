#pragma once
// The flow layout of a collection view: items in lines along the scrolling axis, with spacing,
// section insets and section headers and footers.
#include "platform/ui/Geometry.hpp"

namespace ui {

struct FlowLayout {
    enum class ScrollDirection { vertical, horizontal };
    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    ScrollDirection scrollDirection = ScrollDirection::vertical;
    // Section headers and footers span the section across the scrolling axis.
    Size headerReferenceSize;
    Size footerReferenceSize;
};

} // namespace ui
