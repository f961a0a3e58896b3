#pragma once
// Headline text 14 points from the sides and 7 from top and bottom of a box that turns
// `pressedColor` while pressed, clipped at a radius of 6.
#include "packages/widget-components/ButtonStyleConfiguration.hpp"
#include "platform/declarative/Font.hpp"

struct KTWatchButtonStyle {
    graphics::Color textColor;
    graphics::Color backgroundColor;
    graphics::Color pressedColor;
    double cornerRadius = 6;
    declarative::AnyView makeBody(const ButtonStyleConfiguration& configuration) const;
};
