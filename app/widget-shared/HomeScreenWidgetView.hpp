#pragma once
// The home-screen families of the rate-graph widget: a black or white background, then the small
// layout, or the chart with the caption, rate, high and low and (large) the board of rates; the
// error message, or "N/A", when the widget is not configured.
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/widget-shared/GraphWidgetConfigIntent.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/State.hpp"
#include "platform/foundation/Date.hpp"

class KTCurrencyManager;

struct HomeScreenWidgetView {
    foundation::Date date;
    declarative::WidgetFamily widgetFamily = declarative::WidgetFamily::systemSmall;
    std::shared_ptr<const GraphWidgetConfigIntent> configuration;
    std::vector<double> chartData;
    std::vector<std::string> exchangeBoardCurrencies;
    std::optional<std::string> errorMessage;
    std::shared_ptr<const KTCurrencyManager> sharedKTCurrencyManager;
    declarative::State<bool> showHighIndicator{false};
    declarative::State<bool> showLowIndicator{false};
    // Each point's date (seconds since 1970) for the chart to stand the points by; empty when the
    // series has none (the points then stand evenly).
    std::vector<double> chartDates = {};

    auto stateFields() { return std::tie(showHighIndicator, showLowIndicator); }

    // StandBy: the container background is not shown (from 17.0; always shown before) and the
    // family is the small one.
    static bool isStandbyMode(const declarative::Environment& environment, declarative::WidgetFamily family);

    declarative::AnyView body(const declarative::Environment& environment) const;
};
