/*
 * Draws the widget as one column of caption and chart on a fading background, then rounds all four
 * corners. The palette is picked first from the environment's rendering mode, and that mode later
 * decides how the rate is combined with the chart. The rate row is kept as a closure because it
 * can end up in two places: as a coloured layer over the chart, or as the shape cut out of it. The
 * configuration and the currency manager are dereferenced only in the branch that follows the
 * isConfigured and non-empty checks, so those checks must stay ahead of it.
 */
#include "app/widget-shared/AccessoryRectangularView.hpp"

#include "app/charts/KTLineView.hpp"
#include "app/widget-shared/GraphWidgetView.hpp"
#include "app/widget-shared/WidgetStyle.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/widget-components/RoundedCorner.hpp"
#include "packages/widget-components/ViewOperations.hpp"
#include "platform/declarative/ImageView.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"

using namespace declarative;
using graphics::Color;

// The braces fill Colors by position: background, chartFill, caption, rate. Reordering the fields
// of the struct would silently swap colours here.
AccessoryRectangularView::Colors AccessoryRectangularView::colors(WidgetRenderingMode mode) {
    switch (mode) {
    case WidgetRenderingMode::fullColor:
        return {Color::hsb(0.58, 0.88, 0.45), Color::hsb(0.58, 0.88, 0.25), Color::hsb(0.43, 0.71, 1),
                Color::black()};
    case WidgetRenderingMode::accented:
        return {Color::black(0.5), Color::white(1, 0.9), Color::white(1), Color::black()};
    case WidgetRenderingMode::vibrant:
        return {Color::black(0.6), Color::white(1), Color::white(1), Color::white(1)};
    }
    // Reached only when the mode matches none of the cases above; it keeps the function from
    // ending without a value.
    return {Color::black(0), Color::white(1), Color::white(1), Color::white(1)};
}

AnyView AccessoryRectangularView::body(const Environment& environment) const {
    Colors c = colors(environment.widgetRenderingMode);
    // The lower colour is the background with its own alpha scaled, not set, so a translucent
    // background stays in proportion: an alpha of 0.6 becomes 0.45, and 0 stays 0.
    Color fadeTo = c.background;
    fadeTo.alpha *= 0.75;
    // The fade is complete at the centre, so the change in alpha happens in the upper half only.
    AnyView background =
        GradientView(LinearGradient{Gradient({c.background, fadeTo}), UnitPoint::top(), UnitPoint::center()});
    std::vector<AnyView> column;
    // Both conditions guard the branch below: it dereferences the two pointers, and
    // chartData.back() is undefined on an empty vector.
    bool configured = GraphWidgetView::isConfigured(configuration.get(), sharedKTCurrencyManager.get());
    if (configured && !chartData.empty()) {
        KTCurrency from =
            sharedKTCurrencyManager->getCurrencyObject(configuration->fromCurrency()->displayString());
        KTCurrency to =
            sharedKTCurrencyManager->getCurrencyObject(configuration->toCurrency()->displayString());
        // Flags get a strong contrast so they still read on the lock screen; the rupee's and
        // bitcoin's, whose colours the boost would wash out, keep theirs.
        auto flag = [](const KTCurrency& currency, const std::string& configured) {
            // The parameter named configured is the currency code from the configuration and hides
            // the bool of the same name outside. The code is tested as configured, not as the
            // catalog returned it.
            return WidgetStyle::flag(currency, 12)
                .contrast(configured == "INR" || configured == "BTC" ? 1 : 10);
        };
        // The two spacers with a minimum of 0 take up the free width, pushing the pairs of flag
        // and code to the edges with the chevron between them. fixedSize keeps the codes at their
        // natural width when space is short.
        AnyView caption = HStack(VerticalAlignment::center, 5,
                                 {flag(from, configuration->fromCurrency()->displayString()),
                                  Text::verbatim(from.code).fixedSize(), Spacer(0),
                                  ImageView(Image::systemName("chevron.right")).scaleEffect(0.6, 0.6),
                                  Spacer(0), flag(to, configuration->toCurrency()->displayString()),
                                  Text::verbatim(to.code).fixedSize()})
                              .font(Font::headline())
                              .foregroundColor(c.caption)
                              .widgetAccentable(true)
                              .padding(Edge::horizontal, 8)
                              .padding(Edge::top, 2)
                              .padding(Edge::bottom, 1)
                              .offset(0, 2);
        column.push_back(
            ZStack(Alignment::top(), {whenRedacted(caption, [](AnyView v) { return v.hidden(); })}));

        // The last point is taken as the current rate, so chartData must run from oldest to
        // newest. The number is formatted for the target currency, with the decimal mode from the
        // configuration.
        std::string rate =
            WidgetStyle::formatted(chartData.back(), to.code, GraphWidgetView::decimalMode(*configuration))
                .value_or("N/A");
        // The sizes and the symbol are copied into locals so that the closure captures plain
        // values and not this; it can then be copied into the mask lambda without depending on the
        // view's lifetime.
        double symbolSize = currencySymbolFontSize, valueSize = currencyValueFontSize;
        std::string symbol = to.symbol;
        auto rateRow = [symbol, rate, symbolSize, valueSize] {
            // Both texts hang from the top edge. As their sizes differ (13 and 22 by default),
            // capAlignment works out the vertical shift that the smaller symbol needs.
            return HStack(VerticalAlignment::top, 2,
                          {Spacer(0),
                           Text::verbatim(symbol)
                               .font(Font::system(symbolSize, graphics::FontWeight::medium))
                               .offset(1, WidgetStyle::capAlignment(symbolSize, valueSize, 1)),
                           Text::verbatim(WidgetStyle::trimmed(rate))
                               .font(Font::system(valueSize, graphics::FontWeight::medium))})
                .padding(Edge::trailing, 6)
                .offset(0, 4);
        };
        // This flag chooses between the two ways of showing the rate. The mask uses its negation
        // and the overlay uses it directly, so exactly one of them applies; changing one test
        // alone would show the rate twice or not at all.
        bool fullColor = environment.widgetRenderingMode == WidgetRenderingMode::fullColor;
        AnyView chart = KTLineView(chartData, 0.1, 10, c.chartFill, false, false, false, chartDates);
        // Outside full colour the rate row becomes a reverse mask on the chart. No colour is given
        // to it here, since it only serves as a shape.
        chart = onCondition(chart.widgetAccentable(true), !fullColor,
                            [rateRow](AnyView v) { return reverseMask(v, Alignment::center(), rateRow()); });
        std::vector<AnyView> area{whenRedacted(chart, [](AnyView v) {
                                      return v.hidden();
                                  }).accessibilityIdentifier("RectangularChart")};
        // Added after the chart so that the ZStack draws the rate on top of it.
        if (fullColor)
            area.push_back(whenRedacted(rateRow().foregroundColor(c.rate), [](AnyView v) {
                               return v.hidden();
                           }).accessibilityIdentifier("RectangularRate"));
        column.push_back(
            ZStack(Alignment{HorizontalAlignment::trailing, VerticalAlignment::bottom}, std::move(area)));
    } else {
        column.push_back(Text("NA").accessibilityIdentifier("NotAvailable"));
    }
    // The background comes first in the ZStack and so lies behind the column.
    AnyView stack =
        ZStack(Alignment::top(), {background, VStack(HorizontalAlignment::center, 0, std::move(column))});
    // The second call wraps the result of the first, so the top pair and the bottom pair together
    // round all four corners by 24.
    stack = ktCornerRadius(stack, 24, {KTCorners::topLeft(), KTCorners::topRight()});
    stack = ktCornerRadius(stack, 24, {KTCorners::bottomLeft(), KTCorners::bottomRight()});
    return stack.accessibilityIdentifier("AccessoryRectangularView");
}
