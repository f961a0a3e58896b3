/*
 * Picks the layout for a widget family and holds two rules shared with the home-screen view: how a
 * stored decimal setting becomes a mode, and when a pair counts as configured. body() hands the
 * view's data on to the layout it picks without checking the configuration itself;
 * HomeScreenWidgetView makes that check when it draws.
 */
#include "app/widget-shared/GraphWidgetView.hpp"

#include "app/widget-shared/AccessoryRectangularView.hpp"
#include "app/widget-shared/HomeScreenWidgetView.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/widget-components/Backport.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Text.hpp"

using namespace declarative;

// The raw value runs two ahead of the number of places: 4 gives two places and 6 gives four.
KTCurrencyDecimal GraphWidgetView::decimalMode(const GraphWidgetConfigIntent& configuration) {
    switch (configuration.decimalPlacesRaw()) {
    case 2:
        return KTCurrencyDecimal::zero;
    case 3:
        return KTCurrencyDecimal::one;
    case 4:
        return KTCurrencyDecimal::two;
    case 5:
        return KTCurrencyDecimal::three;
    case 6:
        return KTCurrencyDecimal::four;
    default:
        return KTCurrencyDecimal::auto_;
    }
}

bool GraphWidgetView::isConfigured(const GraphWidgetConfigIntent* configuration,
                                   const KTCurrencyManager* catalog) {
    // The null checks come first because the lines below dereference the catalog, the
    // configuration and both currencies.
    if (!configuration || !configuration->isConfigured() || !catalog) return false;
    // The catalog returns an object even for a code it lacks, so the code is known only if the
    // returned object carries the same one.
    auto known = [catalog](const std::string& code) { return catalog->getCurrencyObject(code).code == code; };
    return known(configuration->fromCurrency()->displayString()) &&
           known(configuration->toCurrency()->displayString());
}

AnyView GraphWidgetView::body(const Environment&) const {
    auto clear = [] { return AnyView(ColorView(graphics::Color::black(0))); };
    switch (widgetFamily) {
    case WidgetFamily::accessoryRectangular:
        return backport(AccessoryRectangularView{configuration, chartData, Font::footnote().pointSize(),
                                                 22.0 /* title 2 */, sharedKTCurrencyManager, chartDates})
            .containerBackground(clear);
    case WidgetFamily::accessoryCircular:
    case WidgetFamily::accessoryInline:
        return Text(placeholderKey).accessibilityIdentifier("PlaceholderText");
    default:
        HomeScreenWidgetView view{
            date,         widgetFamily,           configuration, chartData, exchangeBoardCurrencies,
            errorMessage, sharedKTCurrencyManager};
        // Set separately because the two indicator states stand between the manager and chartDates
        // in the struct, out of reach of the positional list above.
        view.chartDates = chartDates;
        return backport(std::move(view)).containerBackground(clear);
    }
}
