#pragma once
// The small family's content: the chart behind, the caption at the top and the rate at the foot;
// in StandBy tighter, larger, without the date and with the chart fading towards the bottom.
#include <memory>
#include <vector>

#include "app/widget-shared/GraphWidgetConfigIntent.hpp"
#include "packages/rates/KTCurrency.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/foundation/Date.hpp"

struct SmallWidgetView {
    KTCurrency fromCurrency;
    KTCurrency toCurrency;
    std::vector<double> chartData;
    foundation::Date date;
    bool showFlag = true;
    bool showHighIndicator = false;
    bool showLowIndicator = false;
    std::shared_ptr<const GraphWidgetConfigIntent> configuration;
    bool isStandbyMode = false;
    // Each point's date (seconds since 1970) for the chart to stand the points by; empty when the
    // series has none (the points then stand evenly).
    std::vector<double> chartDates = {};

    declarative::AnyView body(const declarative::Environment& environment) const;
};
