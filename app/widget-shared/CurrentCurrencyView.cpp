/*
 * Stacks an optional date caption over a row holding the currency's sign and the formatted rate,
 * both aligned to the trailing edge. The two font sizes are fields, and the same pair feeds the
 * fonts and the shift of the sign, so they stay in step.
 */
#include "app/widget-shared/CurrentCurrencyView.hpp"

#include "app/widget-shared/ChartDateView.hpp"
#include "app/widget-shared/WidgetStyle.hpp"
#include "packages/widget-components/ViewOperations.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"

using namespace declarative;

AnyView CurrentCurrencyView::body(const Environment&) const {
    std::vector<AnyView> rows;
    if (showDate) rows.push_back(ChartDateView{date});
    AnyView symbol =
        Text::verbatim(WidgetStyle::trimmed(currency.symbol))
            .font(Font::system(currencySymbolFontSize))
            .offset(0, WidgetStyle::capAlignment(currencySymbolFontSize, currencyValueFontSize, 0.5));
    // A value that cannot be formatted becomes "N/A" and goes through the same trimming and layout
    // as a number.
    std::string rate =
        WidgetStyle::trimmed(WidgetStyle::formatted(todayValue, currency.code, decimalMode).value_or("N/A"));
    AnyView value = Text::verbatim(rate).font(Font::system(currencyValueFontSize));
    // Only the sign is hidden under redaction; the rate is left in the row. The top alignment here
    // is what the sign's offset is measured against.
    AnyView inner = HStack(VerticalAlignment::top, 4,
                           {whenRedacted(symbol, [](AnyView v) { return v.hidden(); }), value.id("rate")})
                        .opacity(0.8)
                        .minimumScaleFactor(0.5);
    // The spacer takes the free width and pushes the sign and the rate to the trailing side.
    rows.push_back(HStack({Spacer(0), inner}).lineLimit(1).minimumScaleFactor(0.5));
    return VStack(HorizontalAlignment::trailing, 2, std::move(rows))
        .font(Font::system(9))
        .accessibilityIdentifier("CurrentCurrencyView");
}
