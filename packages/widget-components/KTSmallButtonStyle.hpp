#pragma once
// `padding` above and below and `padding` + 2 at the sides, the whole box taking touches, a
// translucent white highlight while pressed; clipped at 16 from 16.4 on, else 8.
#include "packages/widget-components/ButtonStyleConfiguration.hpp"
#include "platform/declarative/Font.hpp"

struct KTSmallButtonStyle {
    graphics::Color textColor;
    declarative::Font textFont = declarative::Font::body();
    double padding = 0;
    // The clip radius on the running system.
    static double cornerRadius();
    declarative::AnyView makeBody(const ButtonStyleConfiguration& configuration) const;
};
