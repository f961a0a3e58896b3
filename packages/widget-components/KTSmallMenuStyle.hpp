#pragma once
// A menu whose label has `padding` above and below and `padding` + 2 at the sides, in `textFont`
// and `textColor`, clipped at 16 from 16.4 on, else 8; no pressed look. The whole padded box opens
// the menu.
#include "packages/widget-components/MenuStyleConfiguration.hpp"
#include "platform/declarative/Font.hpp"

struct KTSmallMenuStyle {
    graphics::Color textColor;
    declarative::Font textFont = declarative::Font::body();
    double padding = 0;
    declarative::AnyView makeBody(const MenuStyleConfiguration& configuration) const;
};
