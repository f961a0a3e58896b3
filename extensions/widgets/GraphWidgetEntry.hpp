#pragma once
// One entry of the rate-graph widget's timeline: when it shows, the chart (oldest first, the last
// point possibly the latest rate), the configuration, the board's currencies and an error text
// shown in place of the chart.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widget-shared/GraphWidgetConfigIntent.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/foundation/Date.hpp"

struct GraphWidgetEntry {
    foundation::Date date;
    std::vector<double> chartData;
    std::shared_ptr<const GraphWidgetConfigIntent> configuration;
    std::vector<std::string> exchangeBoardCurrencies;
    std::optional<std::string> errorMessage;
    // Each point's date (seconds since 1970) for the chart to stand the points by; empty when the
    // series has none (the points then stand evenly).
    std::vector<double> chartDates = {};
};

// The entry drawn as the rate-graph widget in the environment's family.
struct GraphWidgetEntryView {
    GraphWidgetEntry entry;
    declarative::AnyView body(const declarative::Environment& environment) const;
};
