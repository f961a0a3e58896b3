#pragma once
// The callout bubble under a bar chart while a finger reads a labelled series: a white rounded
// bubble with the point's label and a small arrow that points at the finger (shifted at most 36
// points from the bubble's centre). The text takes the surrounding foreground colour.
#include <string>

#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/State.hpp"

struct LabelView {
    static constexpr double maximumArrowShift = 36;

    declarative::Binding<double> arrowOffset;
    declarative::Binding<std::string> title;

    // The arrow's shift: arrowOffset limited to ±36.
    double arrowShift() const;
    declarative::AnyView body(const declarative::Environment& environment) const;
};
