/*
 * Builds the home-screen widget as a stack of layers, with the background first and the content
 * over it. A configured pair without an error message is resolved to catalog currencies, then
 * drawn as the small layout or as a chart with an information column on top. Otherwise a single
 * text takes the content's place. The medium and large families share one path and differ in where
 * the high and low stand and in whether the board of rates follows.
 */
#include "app/widget-shared/HomeScreenWidgetView.hpp"

#include <algorithm>

#include "app/charts/KTLineView.hpp"
#include "app/widget-shared/ChartCurrencyInfoView.hpp"
#include "app/widget-shared/ChartHighLowView.hpp"
#include "app/widget-shared/CurrentCurrencyView.hpp"
#include "app/widget-shared/ExchangeRowView.hpp"
#include "app/widget-shared/GraphWidgetView.hpp"
#include "app/widget-shared/SmallWidgetView.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"
#include "platform/foundation/ProcessInfo.hpp"
#include "platform/foundation/StringTable.hpp"

using namespace declarative;

bool HomeScreenWidgetView::isStandbyMode(const Environment& environment, WidgetFamily family) {
    // Before 17.0 the environment's flag is not consulted and the background counts as shown, so
    // the result is then false for every family.
    bool shows = foundation::ProcessInfo::processInfo().isOperatingSystemAtLeast({17, 0, 0})
                     ? environment.showsWidgetContainerBackground
                     : true;
    return !shows && family == WidgetFamily::systemSmall;
}

AnyView HomeScreenWidgetView::body(const Environment& environment) const {
    bool dark = environment.colorScheme == ColorScheme::dark;
    std::vector<AnyView> layers{ColorView(dark ? graphics::Color::white(0) : graphics::Color::white(1))};
    bool configured = GraphWidgetView::isConfigured(configuration.get(), sharedKTCurrencyManager.get());
    // isConfigured() also rules out a null configuration, catalog or currency, so the dereferences
    // in this branch rely on it. An error message wins even over a configured pair.
    if (configured && !errorMessage) {
        KTCurrency from =
            sharedKTCurrencyManager->getCurrencyObject(configuration->fromCurrency()->displayString());
        KTCurrency to =
            sharedKTCurrencyManager->getCurrencyObject(configuration->toCurrency()->displayString());
        KTCurrencyDecimal mode = GraphWidgetView::decimalMode(*configuration);
        if (widgetFamily == WidgetFamily::systemSmall) {
            layers.push_back(SmallWidgetView{from, to, chartData, date, true, showHighIndicator.get(),
                                             showLowIndicator.get(), configuration,
                                             isStandbyMode(environment, widgetFamily), chartDates});
        } else if (!chartData.empty()) {
            bool large = widgetFamily == WidgetFamily::systemLarge;
            layers.push_back(KTLineView(chartData, large ? 0.28 : 0.35, 30, std::nullopt,
                                        showHighIndicator.get(), showLowIndicator.get(), false, chartDates));
            // lo and hi are iterators into chartData, and highLowView captures them by reference,
            // so the lambda must be called before body() returns, as it is here.
            auto [lo, hi] = std::minmax_element(chartData.begin(), chartData.end());
            // One or two points show no high and low; the third point brings them in.
            bool highLow = chartData.size() >= 3;
            auto highLowView = [&] { return AnyView(ChartHighLowView{widgetFamily, *lo, *hi, from, mode}); };
            std::vector<AnyView> caption{ChartCurrencyInfoView{from, to, true, Font::system(9)}};
            // The large family puts the high and low under the pair's caption, while the medium
            // one puts them in the foot row.
            if (large && highLow) caption.push_back(highLowView());
            std::vector<AnyView> info{
                HStack(VerticalAlignment::top, std::nullopt,
                       {VStack(caption).fixedSize(), Spacer(),
                        CurrentCurrencyView{date, to, chartData.back(), true, mode, 13, 30}})};
            // Pushes the medium family's foot row to the bottom edge, away from the caption and
            // rate.
            if (widgetFamily == WidgetFamily::systemMedium) info.push_back(Spacer());
            std::vector<AnyView> foot;
            // The large foot holds just a spacer. A medium foot stays empty when the series has
            // fewer than three points.
            if (large)
                foot.push_back(Spacer());
            else if (highLow)
                foot.push_back(VStack(HorizontalAlignment::center, 0, {highLowView()}));
            info.push_back(HStack(foot).padding(Edge::top, large ? 5 : 0));
            if (large) {
                info.push_back(Spacer());
                // The board reuses the pair's to currency and decimal mode, so its rows are valued
                // in the same currency as the rate above them.
                info.push_back(
                    ExchangeRowView{exchangeBoardCurrencies, to, true, mode, sharedKTCurrencyManager});
            }
            layers.push_back(VStack(HorizontalAlignment::center, 0, std::move(info)).padding(16));
        }
    } else {
        // Kept off the widget's rounded edges.
        layers.push_back(
            Text::verbatim(errorMessage.value_or(foundation::T("N/A"))).minimumScaleFactor(0.5).padding(16));
    }
    // Layers are drawn in the order they were added, so the background must stay first.
    return ZStack(std::move(layers)).accessibilityIdentifier("HomeScreenWidgetView");
}
