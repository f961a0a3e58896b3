#pragma once
// One entry a piece picks its look from: a piece type in one colour at the cannon's size.
#include "packages/confetti/ConfettiType.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/graphics/Color.hpp"

struct ConfettiPieceShape {
    ConfettiType type;
    graphics::Color color;
    double size = 0;

    // A text in the system font of point `size`, or the outline in a `size` square, in `color`.
    declarative::AnyView view() const;
};
