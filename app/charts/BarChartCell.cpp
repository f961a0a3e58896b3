/*
 * Lays the bar out at full height and scales it vertically about its bottom edge by a state value.
 * That value starts at 0 and is set to the bar's value on appearance, which makes the bar grow.
 */
#include "app/charts/BarChartCell.hpp"

#include "platform/declarative/Shape.hpp"

using namespace declarative;

double BarChartCell::barWidth() const {
    // Width 158 with 5 points gives 158 / 7.5, about 21.1, out of a slot of 31.6.
    return static_cast<double>(width) / (static_cast<double>(numberOfDataPoints) * 1.5);
}

AnyView BarChartCell::body(const Environment&) const {
    GradientColor colors = gradient.value_or(GradientColor{accentColor, accentColor});
    auto scale = scaleValue;
    double target = value;
    return Shape::roundedRectangle(4, RoundedCornerStyle::continuous)
        .fill(LinearGradient{colors.getGradient(), UnitPoint::bottom(), UnitPoint::top()})
        .frame(barWidth(), std::nullopt)
        .scaleEffect(1, scaleValue.get(), UnitPoint::bottom())
        .onAppear([scale, target] { scale.set(target); });
}
