/*
 * Reads the configured action from an entry and hands its kind, and the identifier when it is a
 * currency pair, to QuickActionWidgetView.
 */
#include "extensions/widgets/QuickActionWidgetEntry.hpp"

#include "extensions/widgets/QuickActionWidgetView.hpp"

std::optional<WidgetAction>
QuickActionWidgetEntryView::widgetAction(const SelectQuickActionIntent* configuration) {
    if (!configuration) return std::nullopt;
    auto action = configuration->action();
    if (!action || !action->type()) return std::nullopt;
    return widgetActionFromRawValue(*action->type());
}

std::optional<std::string>
QuickActionWidgetEntryView::widgetCurrencyPair(const SelectQuickActionIntent* configuration) {
    // An empty optional never equals currencyPair, so a null configuration or a missing action
    // returns here, before the dereference below.
    if (widgetAction(configuration) != WidgetAction::currencyPair) return std::nullopt;
    return configuration->action()->identifier();
}

declarative::AnyView QuickActionWidgetEntryView::body(const declarative::Environment&) const {
    const SelectQuickActionIntent* configuration = entry.configuration.get();
    return QuickActionWidgetView{widgetAction(configuration), widgetCurrencyPair(configuration)};
}
