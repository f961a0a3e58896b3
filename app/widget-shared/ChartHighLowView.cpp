/*
 * Places two ChartMinMaxView blocks in a row, the low first, and lets the widget family decide
 * whether a spacer drives them apart.
 */
#include "app/widget-shared/ChartHighLowView.hpp"

#include "app/widget-shared/ChartMinMaxView.hpp"
#include "platform/declarative/Stack.hpp"

using namespace declarative;

AnyView ChartHighLowView::body(const Environment&) const {
    std::vector<AnyView> children{
        ChartMinMaxView{minValue, currency.code, false, HorizontalAlignment::leading, decimalMode}};
    // In the other families no spacer is added, so the two blocks stay next to each other.
    if (widgetFamily == WidgetFamily::systemLarge || widgetFamily == WidgetFamily::systemMedium)
        children.push_back(Spacer());
    children.push_back(
        ChartMinMaxView{maxValue, currency.code, true, HorizontalAlignment::trailing, decimalMode});
    return HStack(std::move(children)).padding(Edge::top, 8).accessibilityIdentifier("ChartHighLowView");
}
