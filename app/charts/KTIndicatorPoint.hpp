#pragma once
// The small outlined dot that marks a value on a chart (the line's high and low markers): 6
// points across, with a dark shadow below it.
#include "platform/declarative/AnyView.hpp"

struct KTIndicatorPoint {
    // Half the dot's 6-point width.
    static constexpr double radius = 3;
    graphics::Color indicatorColor;
    graphics::Color strokeColor;

    declarative::AnyView body(const declarative::Environment& environment) const;
};
