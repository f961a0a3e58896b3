#pragma once
// A large button's look: the label in the headline style with generous padding, on a rounded
// background that shows `pressedColor` while the button is held.
#include "platform/declarative/AnyView.hpp"
#include "platform/graphics/Color.hpp"

struct KTBigButtonStyle {
    graphics::Color textColor;
    graphics::Color backgroundColor;
    graphics::Color pressedColor;

    declarative::AnyView body(const declarative::AnyView& label, bool pressed) const;
};
