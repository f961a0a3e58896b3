#pragma once
// White text at 0.8 opacity, 8 points above and below and 12 at the sides, on `backgroundColor`
// or near-black while pressed; square corners (`cornerRadius` is not used).
#include "packages/widget-components/ButtonStyleConfiguration.hpp"
#include "platform/declarative/Font.hpp"

struct KTButtonCellStyle {
    double cornerRadius = 0;
    graphics::Color backgroundColor;
    declarative::AnyView makeBody(const ButtonStyleConfiguration& configuration) const;
};
