#pragma once
// The horizontal grid of a line chart: five lines at evenly spaced values from the smallest to the
// largest of the series, each labelled with its value at its left end. While
// `hideHorizontalLines` is on only the lowest line stays.
#include <array>
#include <memory>
#include <optional>

#include "app/charts/ChartData.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/Path.hpp"
#include "platform/declarative/State.hpp"

struct Legend {
    static constexpr double padding = 3;

    std::shared_ptr<ChartData> data = {};
    declarative::Binding<declarative::Rect> frame{};
    declarative::Binding<bool> hideHorizontalLines{};

    // The smallest value, or 0 without values.
    double minimum() const;
    // (height − 3) / (largest − smallest); 0 without values or when they are all equal.
    double stepHeight() const;
    // lo + k × (hi − lo) / 4 for k = 0...4; none without values.
    std::optional<std::array<double, 5>> gridValues() const;
    // The grid value of row k, or 0 without values.
    double value(int k) const;
    // How far row k's label moves from the row's vertical centre to sit on its line.
    double labelOffset(int k) const;
    // From (5, y) to (width, y), y = (value − minimum) × stepHeight (y growing upwards).
    declarative::Path gridLine(double value, double width) const;

    declarative::AnyView body(const declarative::Environment& environment) const;
};
