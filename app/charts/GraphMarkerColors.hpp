#pragma once
// The colours of the graph's lowest and highest values, shared by its markers and the read-out.
#include "platform/graphics/Color.hpp"

inline graphics::Color graphLowColor() {
    return graphics::Color::rgb(1, 0.22, 0.22, 1);
}
inline graphics::Color graphHighColor() {
    return graphics::Color::hsb(0.4, 0.75, 0.72, 1);
}
