/*
 * Formats one value and stacks it over its label, with isMax choosing the colour, the label and
 * the accessibility identifier together.
 */
#include "app/widget-shared/ChartMinMaxView.hpp"

#include "app/widget-shared/WidgetStyle.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"

using namespace declarative;

AnyView ChartMinMaxView::body(const Environment& environment) const {
    auto text = WidgetStyle::formatted(value, currencyCode, decimalMode);
    // A value that cannot be formatted gives a bare "N/A" without the label, but under the same
    // identifier as the normal view.
    if (!text) return Text("N/A").accessibilityIdentifier(isMax ? "High" : "Low");
    // Here leading is the field, not a fixed alignment: ChartHighLowView passes trailing for the
    // high.
    return VStack(leading, std::nullopt,
                  {Text::verbatim(WidgetStyle::trimmed(*text))
                       .foregroundColor(isMax ? WidgetStyle::ktGreen() : WidgetStyle::ktRed())
                       .font(Font::system(13))
                       .lineLimit(1),
                   Text(isMax ? "High" : "Low")
                       .font(Font::system(9))
                       .opacity(WidgetStyle::dim(environment.colorScheme))
                       .lineLimit(1)})
        .fixedSize()
        .accessibilityIdentifier(isMax ? "High" : "Low");
}
