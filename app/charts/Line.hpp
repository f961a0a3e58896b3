#pragma once
// The line of one series on a chart card: stroked with a gradient, over an optional light-blue
// fill, with the touch indicator on the line at the touch's x while `showIndicator` is on. Drawn
// whole once it has appeared; it writes nothing back through its bindings.
#include <memory>
#include <optional>
#include <tuple>

#include "app/charts/ChartData.hpp"
#include "app/charts/Colors.hpp"
#include "app/charts/GradientColor.hpp"
#include "app/charts/LineGeometry.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/State.hpp"

struct Line {
    static constexpr double padding = 30;

    std::shared_ptr<ChartData> data = {};
    declarative::Binding<declarative::Rect> frame{};
    declarative::Binding<declarative::Point> touchLocation{};
    declarative::Binding<bool> showIndicator{};
    declarative::Binding<std::optional<double>> minDataValue{};
    declarative::Binding<std::optional<double>> maxDataValue{};
    declarative::State<bool> showFull{false};
    declarative::State<bool> showBackground{true};
    GradientColor gradient{Colors::GradientPurple(), Colors::GradientNeonBlue()};
    int index = 0;
    bool curvedLines = true;

    auto stateFields() { return std::tie(showFull, showBackground); }

    // The series scaled into the frame with a padding of 30 above.
    LineGeometry geometry() const;
    double stepWidth() const { return geometry().stepWidth(); }
    double stepHeight() const { return geometry().stepHeight(); }

    declarative::AnyView body(const declarative::Environment& environment) const;
};
