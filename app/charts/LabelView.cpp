/*
 * Draws the callout as a bubble with two copies of the same arrow, one beneath the bubble and one
 * over it. Both arrows take their sideways shift from arrowShift, so they stay aligned while the
 * bound offset changes.
 */
#include "app/charts/LabelView.hpp"

#include <algorithm>

#include "app/charts/ArrowUp.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/StandardColor.hpp"
#include "platform/declarative/Text.hpp"

using namespace declarative;

// Limits the shift on both sides: 50 becomes 36, -40 becomes -36, and 20 stays 20.
double LabelView::arrowShift() const {
    return std::clamp(arrowOffset.get(), -maximumArrowShift, maximumArrowShift);
}

AnyView LabelView::body(const Environment&) const {
    double a = arrowShift();
    auto arrow = [] { return ArrowUp::shape().fill(StandardColor::white()).frame(20, 12); };
    // The first arrow carries the shadow and is pushed down 12 towards the bubble. The second has
    // none and lies on top through its zIndex: centred 20 above the middle and 12 high, it reaches
    // 2 points into the 32-high bubble and hides the seam.
    return VStack(HorizontalAlignment::center, std::nullopt,
                  {arrow().shadow(StandardColor::gray(), 8, 0, 0).offset(a, 12),
                   ZStack({Shape::roundedRectangle(8, RoundedCornerStyle::continuous)
                               .fill(StandardColor::white())
                               .frame(100, 32)
                               .shadow(StandardColor::linearGray(0, 0.33), 8, 0, 0),
                           Text::verbatim(title.get()).font(Font::caption()).bold(),
                           arrow().zIndex(999).offset(a, -20)})});
}
