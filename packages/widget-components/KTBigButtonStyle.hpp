#pragma once
// Headline text 14 points from the sides, 15 above and 18 below, in a box that turns
// `pressedColor` while pressed, clipped at a radius of 15.
#include "packages/widget-components/ButtonStyleConfiguration.hpp"
#include "platform/declarative/Font.hpp"

struct KTBigButtonStyle {
    graphics::Color textColor;
    graphics::Color backgroundColor;
    graphics::Color pressedColor;
    declarative::AnyView makeBody(const ButtonStyleConfiguration& configuration) const;
};
