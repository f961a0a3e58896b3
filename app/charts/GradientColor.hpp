#pragma once
// A pair of colours, start then end, and the two-stop gradient they make.
#include "platform/declarative/LinearGradient.hpp"
#include "platform/graphics/Color.hpp"

struct GradientColor {
    graphics::Color start;
    graphics::Color end;

    declarative::Gradient getGradient() const { return declarative::Gradient({start, end}); }
    bool operator==(const GradientColor&) const = default;
};
