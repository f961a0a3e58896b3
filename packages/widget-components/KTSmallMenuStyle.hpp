#pragma once
// A menu label with `padding` above and below and `padding` + 2 at the sides, clipped at 16 from
// 16.4 on, else 8; no pressed look.
#include "packages/widget-components/ButtonStyleConfiguration.hpp"
#include "platform/declarative/Font.hpp"

struct KTSmallMenuStyle {
    graphics::Color textColor;
    declarative::Font textFont = declarative::Font::body();
    double padding = 0;
    declarative::AnyView makeBody(const ButtonStyleConfiguration& configuration) const;
};
