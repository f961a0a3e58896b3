#pragma once
// White text at 0.8 opacity, 8 points above and below and 12 at the sides, on `backgroundColor`
// or dark grey while pressed, clipped at `cornerRadius` / 1.5, growing by 2 % while pressed.
#include "packages/widget-components/ButtonStyleConfiguration.hpp"
#include "platform/declarative/Font.hpp"

struct KTButtonStyle {
    double cornerRadius = 0;
    graphics::Color backgroundColor;
    declarative::AnyView makeBody(const ButtonStyleConfiguration& configuration) const;
};
