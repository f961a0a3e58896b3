#pragma once
// A line chart card: a title, an optional legend and rate change above a smooth line of the series.
// Dragging across the card shows the value of the nearest point in large figures instead of the
// header, and the line's indicator at the finger.
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/charts/ChartData.hpp"
#include "app/charts/ChartStyle.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/State.hpp"

struct LineChartView {
    LineChartView(const std::vector<double>& data, std::string title, std::optional<std::string> legend,
                  std::shared_ptr<ChartStyle> style, declarative::Size form, std::optional<int> rateValue,
                  bool dropShadow, std::string valueSpecifier);

    std::shared_ptr<ChartData> data;
    std::string title;
    std::optional<std::string> legend;
    std::shared_ptr<ChartStyle> style;
    std::shared_ptr<ChartStyle> darkModeStyle;
    declarative::Size formSize;
    bool dropShadow;
    std::string valueSpecifier;
    declarative::State<declarative::Point> touchLocation;
    declarative::State<bool> showIndicatorDot{false};
    declarative::State<double> currentValue{2};
    declarative::Size frame;
    std::optional<int> rateValue;

    auto stateFields() { return std::tie(touchLocation, showIndicatorDot, currentValue); }

    // The value of the point nearest to x (rounded half away from zero) becomes currentValue;
    // nothing changes when x is more than half a step outside the series.
    void nearestPoint(double x, double width) const;

    declarative::AnyView body(const declarative::Environment& environment) const;
};
