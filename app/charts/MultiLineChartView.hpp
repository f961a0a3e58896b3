#pragma once
// A chart card with several series on one shared scale (the overall smallest to the overall
// largest value), each drawn with its own gradient, under a title, an optional legend and a rate
// change.
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/charts/ChartStyle.hpp"
#include "app/charts/MultiLineChartData.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/State.hpp"

struct MultiLineChartView {
    MultiLineChartView(const std::vector<std::pair<std::vector<double>, GradientColor>>& data,
                       std::string title, std::optional<std::string> legend,
                       std::shared_ptr<ChartStyle> style, declarative::Size form,
                       std::optional<int> rateValue, bool dropShadow, std::string valueSpecifier);

    std::vector<std::shared_ptr<MultiLineChartData>> data;
    std::string title;
    std::optional<std::string> legend;
    std::shared_ptr<ChartStyle> style;
    std::shared_ptr<ChartStyle> darkModeStyle;
    declarative::Size formSize;
    bool dropShadow;
    std::string valueSpecifier;
    declarative::State<declarative::Point> touchLocation;
    declarative::State<bool> showIndicatorDot{false};
    declarative::Size frame;
    std::optional<int> rateValue;

    auto stateFields() { return std::tie(touchLocation, showIndicatorDot); }

    // Over every value of every series; 0 when there is none.
    double overallMinimum() const;
    double overallMaximum() const;

    declarative::AnyView body(const declarative::Environment& environment) const;
};
