#pragma once
// The row of bars of a bar chart: one bar per value, scaled to the largest value, bottom-aligned,
// the bar under the touch (a fraction of the row's width) drawn 1.4 times as wide and 1.1 times
// as high.
#include <optional>
#include <vector>

#include "app/charts/GradientColor.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/State.hpp"

struct BarChartRow {
    std::vector<double> data;
    graphics::Color accentColor = {};
    std::optional<GradientColor> gradient = std::nullopt;
    declarative::Binding<double> touchLocation{};

    // data[i] / the largest value (/ 1 when there is none or it is 0).
    double scaledValue(std::size_t i) const;
    // The touch lies strictly inside bar i's slot.
    bool isEnlarged(std::size_t i) const;

    declarative::AnyView body(const declarative::Environment& environment) const;
};
