#pragma once
// The settings screen's own drawings of its named images: "more_round" (the maker's contact
// button), "kt_logo_title" (the designer's monogram) and "quondel_share" (the picture that goes
// with a share of the app: its icon over its name).
#include "platform/graphics/Color.hpp"
#include "platform/graphics/Image.hpp"

struct SettingsArt {
    // Three dots in a ring, in `color`, at the body-scaled icon side.
    static graphics::Image moreRound(const graphics::Color& color);
    // The monogram in black, 28 points square: the screen fills it with the colour it needs.
    static graphics::Image designerLogo();
    // 512 points square.
    static graphics::Image shareImage();
};
