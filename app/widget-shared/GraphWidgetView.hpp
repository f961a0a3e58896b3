#pragma once
// The rate-graph widget's drawing for one configured pair: a layout by the widget family (the
// home-screen families, the rectangular lock-screen family, a placeholder text for the circular
// and inline ones), the same in the widgets and in the app's preview.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/preferences/KTCurrencyDecimal.hpp"
#include "app/widget-shared/GraphWidgetConfigIntent.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/foundation/Date.hpp"

class KTCurrencyManager;

struct GraphWidgetView {
    declarative::WidgetFamily widgetFamily = declarative::WidgetFamily::systemSmall;
    foundation::Date date;
    std::vector<double> chartData;
    std::shared_ptr<const GraphWidgetConfigIntent> configuration;
    std::vector<std::string> exchangeBoardCurrencies;
    std::optional<std::string> errorMessage;
    std::shared_ptr<const KTCurrencyManager> sharedKTCurrencyManager;
    // Each point's date (seconds since 1970) for the chart to stand the points by; empty when the
    // series has none (the points then stand evenly).
    std::vector<double> chartDates = {};

    // The one mapping from the configured decimal places to a decimal mode: 0 and 1 (and values
    // out of range) automatic, 2...6 zero to four places.
    static KTCurrencyDecimal decimalMode(const GraphWidgetConfigIntent& configuration);
    // Configured with both currencies, each a code of the catalog (a code from outside shows the
    // not-configured content rather than a placeholder currency).
    static bool isConfigured(const GraphWidgetConfigIntent* configuration, const KTCurrencyManager* catalog);
    // The text of the circular and inline families (a key of four letters).
    static constexpr const char* placeholderKey = "Rate";

    declarative::AnyView body(const declarative::Environment& environment) const;
};
