#pragma once
// One entry of the quick-action widget's timeline, and the view that draws it: the configured
// action's type matched exactly against the widget actions, its identifier as the pair.
#include <memory>
#include <optional>
#include <string>

#include "app/widget-shared/SelectQuickActionIntent.hpp"
#include "extensions/widgets/WidgetAction.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/foundation/Date.hpp"

struct QuickActionWidgetEntry {
    foundation::Date date;
    std::shared_ptr<const SelectQuickActionIntent> configuration;
    std::optional<double> relevance; // always none
};

struct QuickActionWidgetEntryView {
    QuickActionWidgetEntry entry;

    // None without an action, without a type or for a type that is no raw value.
    static std::optional<WidgetAction> widgetAction(const SelectQuickActionIntent* configuration);
    // The action's identifier for currencyPair, none otherwise.
    static std::optional<std::string> widgetCurrencyPair(const SelectQuickActionIntent* configuration);

    declarative::AnyView body(const declarative::Environment& environment) const;
};
