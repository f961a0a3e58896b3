#pragma once
// The declarative framework's named colours (their light-appearance values).
#include "platform/graphics/Color.hpp"

namespace declarative {

struct StandardColor {
    StandardColor() = delete;
    static graphics::Color white() { return {1, 1, 1, 1}; }
    static graphics::Color black() { return {0, 0, 0, 1}; }
    static graphics::Color clear() { return {0, 0, 0, 0}; }
    static graphics::Color gray() { return {142 / 255.0, 142 / 255.0, 147 / 255.0, 1}; }
    static graphics::Color red() { return {1, 59 / 255.0, 48 / 255.0, 1}; }
    static graphics::Color green() { return {52 / 255.0, 199 / 255.0, 89 / 255.0, 1}; }
    static graphics::Color blue() { return {0, 122 / 255.0, 1, 1}; }
    // A grey level in the linear-light sRGB space (how shadows are often given), as sRGB.
    static graphics::Color linearGray(double white, double opacity);
};

} // namespace declarative
