#pragma once
// The filled line chart of a rate series that the graph widgets draw: below a clear band of
// `topOffset` of the height, the line in a band over the upper half of the rest, the area under it
// filled down to the bottom edge, and a wash over everything. No gestures, legend or read-out.
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "app/charts/ChartData.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/State.hpp"

struct KTLineView {
    // `xValues`: the points' dates (seconds), one per value, to place them by; empty stands them
    // evenly.
    KTLineView(const std::vector<double>& data, double topOffset, double padding,
               std::optional<graphics::Color> chartFillColor, bool showHighIndicator, bool showLowIndicator,
               bool isStandbyMode, std::vector<double> xValues = {});

    std::shared_ptr<ChartData> data;
    double topOffset;
    double padding;
    std::optional<graphics::Color> chartFillColor;
    bool isStandbyMode;
    std::vector<double> xValues;
    declarative::State<bool> showLegend{false};
    declarative::State<declarative::Point> dragLocation;
    declarative::State<declarative::Point> indicatorLocation;
    declarative::State<declarative::Point> closestPoint;
    declarative::State<double> opacity{0};
    declarative::State<double> currentDataNumber{0};
    declarative::State<bool> hideHorizontalLines{false};
    bool showHighIndicator;
    bool showLowIndicator;

    auto stateFields() {
        return std::tie(showLegend, dragLocation, indicatorLocation, closestPoint, opacity, currentDataNumber,
                        hideHorizontalLines);
    }

    // The given fill, else dark blue (dark scheme) or the theme's light secondary background.
    graphics::Color fillColor(declarative::ColorScheme scheme) const;
    // The theme's accent for the scheme.
    static graphics::Color lineColor(declarative::ColorScheme scheme);

    declarative::AnyView body(const declarative::Environment& environment) const;
};
