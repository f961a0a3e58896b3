#pragma once
// The rectangular lock-screen family: the pair's caption over a chart with the rate, coloured by
// the rendering mode; outside full colour the rate is a hole cut in the chart. "NA" when not
// configured or without data.
#include <memory>
#include <vector>

#include "app/widget-shared/GraphWidgetConfigIntent.hpp"
#include "platform/declarative/AnyView.hpp"

class KTCurrencyManager;

struct AccessoryRectangularView {
    std::shared_ptr<const GraphWidgetConfigIntent> configuration;
    std::vector<double> chartData;
    double currencySymbolFontSize = 13;
    double currencyValueFontSize = 22;
    std::shared_ptr<const KTCurrencyManager> sharedKTCurrencyManager;
    // Each point's date (seconds since 1970) for the chart to stand the points by; empty when the
    // series has none (the points then stand evenly).
    std::vector<double> chartDates = {};

    struct Colors {
        graphics::Color background;
        graphics::Color chartFill;
        graphics::Color caption;
        graphics::Color rate;
    };
    static Colors colors(declarative::WidgetRenderingMode mode);

    declarative::AnyView body(const declarative::Environment& environment) const;
};
