#pragma once
// A bar chart card: a title, an optional legend and a corner image over a row of bars. Dragging
// across the bars shows the touched bar's value in place of the title and, for a labelled series,
// a callout with its label under the bars.
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "app/charts/ChartData.hpp"
#include "app/charts/ChartStyle.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/Image.hpp"
#include "platform/declarative/State.hpp"

struct BarChartView {
    BarChartView(std::shared_ptr<ChartData> data, std::string title, std::optional<std::string> legend,
                 std::shared_ptr<ChartStyle> style, declarative::Size form, bool dropShadow,
                 declarative::Image cornerImage, std::string valueSpecifier);

    std::shared_ptr<ChartData> data;
    std::string title;
    std::optional<std::string> legend;
    std::shared_ptr<ChartStyle> style;
    std::shared_ptr<ChartStyle> darkModeStyle;
    declarative::Size formSize;
    bool dropShadow;
    declarative::Image cornerImage;
    std::string valueSpecifier;
    declarative::State<double> touchLocation{-1};
    declarative::State<bool> showValue{false};
    declarative::State<bool> showLabelValue{false};
    declarative::State<double> currentValue{0};

    auto stateFields() { return std::tie(touchLocation, showValue, showLabelValue, currentValue); }

    // The point under the touch (clamped to the first and last); none for an empty series or a
    // card without width.
    std::optional<ChartPoint> currentPoint() const;
    // Where the 100-point callout starts: centred under the finger, 10 points inside the edges.
    double calloutOffset() const;
    // How far the callout's arrow shifts from the bubble's centre to keep pointing at the finger.
    double calloutArrowOffset() const;
    void dragChanged(declarative::Point location) const;
    void dragEnded() const;

    declarative::AnyView body(const declarative::Environment& environment) const;
};
