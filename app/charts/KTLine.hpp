#pragma once
// One series drawn as a line scaled into a rectangle, with an optional fill under it and optional
// markers on the highest and lowest value (the widget line chart's line). The line is drawn
// whole once it has appeared and not before; with fewer than two values nothing is drawn.
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "app/charts/ChartData.hpp"
#include "app/charts/GradientColor.hpp"
#include "app/charts/LineGeometry.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/Path.hpp"
#include "platform/declarative/State.hpp"

struct KTLine {
    std::shared_ptr<ChartData> data = {};
    declarative::Binding<declarative::Rect> frame{};
    declarative::Binding<declarative::Point> touchLocation{};
    declarative::Binding<bool> showIndicator{};
    declarative::Binding<std::optional<double>> minDataValue{};
    declarative::Binding<std::optional<double>> maxDataValue{};
    declarative::State<bool> showFull{false};
    declarative::State<bool> showBackground{true};
    declarative::State<bool> showHighIndicator{false};
    declarative::State<bool> showLowIndicator{false};
    graphics::Color ChartFillColor = {};
    graphics::Color ChartLineColor = {};
    GradientColor gradient = {};
    int index = 0;
    double padding = 0;
    bool curvedLines = true;
    double chartLineThicknessFactor = 1;
    // The points' dates (or other x values): the line stands by them when there is one per point.
    std::vector<double> xValues = {};

    auto stateFields() { return std::tie(showFull, showBackground, showHighIndicator, showLowIndicator); }

    // The series scaled into the frame (see LineGeometry).
    LineGeometry geometry() const;
    double stepWidth() const { return geometry().stepWidth(); }
    double stepHeight() const { return geometry().stepHeight(); }
    declarative::Path path() const { return geometry().path(); }
    declarative::Path closedPath() const { return geometry().closedPath(); }
    std::optional<declarative::Point> markerPoint(double value) const {
        return geometry().markerPoint(value);
    }

    declarative::AnyView body(const declarative::Environment& environment) const;
};
