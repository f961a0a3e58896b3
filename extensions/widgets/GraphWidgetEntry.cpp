/*
 * Draws a graph entry by passing its fields and the environment's family to GraphWidgetView. The
 * currency manager is not stored in the entry but fetched from its shared holder at each draw.
 */
#include "extensions/widgets/GraphWidgetEntry.hpp"

#include "app/widget-shared/GraphWidgetView.hpp"
#include "packages/rates/KTCurrencyManager.hpp"

declarative::AnyView GraphWidgetEntryView::body(const declarative::Environment& environment) const {
    return GraphWidgetView{environment.widgetFamily,
                           entry.date,
                           entry.chartData,
                           entry.configuration,
                           entry.exchangeBoardCurrencies,
                           entry.errorMessage,
                           foundation::Shared<KTCurrencyManager>::get(),
                           entry.chartDates};
}
