#pragma once
// The chart kit's complete line chart: a title and legend above a 240-point chart area with the
// grid and the line on the style's background; while a finger drags across it, the indicator on
// the line and a magnifier that follows the finger with the value under it.
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/charts/ChartData.hpp"
#include "app/charts/ChartStyle.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/State.hpp"

struct LineView {
    static constexpr double chartHeight = 240;
    static constexpr double lineInset = 30;
    static constexpr double dragShift = 15;

    LineView(const std::vector<double>& data, std::optional<std::string> title,
             std::optional<std::string> legend, std::shared_ptr<ChartStyle> style,
             std::string valueSpecifier);

    std::shared_ptr<ChartData> data;
    std::optional<std::string> title;
    std::optional<std::string> legend;
    std::shared_ptr<ChartStyle> style;
    std::shared_ptr<ChartStyle> darkModeStyle;
    std::string valueSpecifier;
    declarative::State<bool> showLegend{false};
    declarative::State<declarative::Point> dragLocation;
    declarative::State<declarative::Point> indicatorLocation;
    declarative::State<declarative::Point> closestPoint;
    declarative::State<double> opacity{0};
    declarative::State<double> currentDataNumber{0};
    declarative::State<bool> hideHorizontalLines{false};

    auto stateFields() {
        return std::tie(showLegend, dragLocation, indicatorLocation, closestPoint, opacity, currentDataNumber,
                        hideHorizontalLines);
    }

    // A drag moved to `location` in a chart area `width` wide.
    void dragChanged(declarative::Point location, double width) const;
    void dragEnded() const;
    // The point under x − 15 (rounded down to a point), which becomes the magnifier's number;
    // (0, 0) and the number unchanged when there is none.
    declarative::Point closestDataPoint(declarative::Point location, double width, double height) const;

    declarative::AnyView body(const declarative::Environment& environment) const;
};
