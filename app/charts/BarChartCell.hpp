#pragma once
// One bar: a rounded bar filled with a gradient from bottom to top, two thirds of its slot wide,
// growing from nothing to its share of the row's height when it first appears.
#include <optional>
#include <tuple>

#include "app/charts/GradientColor.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/State.hpp"

struct BarChartCell {
    double value = 0;
    int index = 0;
    float width = 0;
    int numberOfDataPoints = 0;
    graphics::Color accentColor = {};
    std::optional<GradientColor> gradient = std::nullopt;
    declarative::State<double> scaleValue{0};
    declarative::Binding<double> touchLocation{};

    auto stateFields() { return std::tie(scaleValue); }

    // width / (count × 1.5).
    double barWidth() const;
    declarative::AnyView body(const declarative::Environment& environment) const;
};
