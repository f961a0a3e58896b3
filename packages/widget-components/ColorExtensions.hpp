#pragma once
// Colour helpers: colours from hexadecimal text, components, linear blends and the scheme colours
// whose hue, saturation and brightness differ between dark and light. Colours made from numbers
// are meant as Display P3; our renderer draws them as device RGB.
#include <string_view>

#include "platform/declarative/Environment.hpp"
#include "platform/graphics/Color.hpp"

struct ColorComponents {
    double red = 0, green = 0, blue = 0, alpha = 0;
};

class ColorExtensions {
  public:
    ColorExtensions() = delete;

    // Never fails. Trimmed of blanks, one leading "#" dropped, an odd length made even by
    // repeating the last character, cut to 8 characters; the hexadecimal number read from the
    // start (an optional 0x; reading stops at the first other character) is taken apart by the
    // character count: 2 grey, 4 grey + opacity, 6 RGB, 8 RGBA; anything else (empty) is white.
    static graphics::Color hex(std::string_view text);
    static ColorComponents getComponents(const graphics::Color& color);
    // (1 − at) × from + at × to per channel; `at` is not clamped.
    static graphics::Color interpolateColor(const graphics::Color& from, const graphics::Color& to,
                                            double at);

    static graphics::Color systemBlue(declarative::ColorScheme scheme);
    static graphics::Color systemGreen(declarative::ColorScheme scheme);
    static graphics::Color systemIndigo(declarative::ColorScheme scheme);
    static graphics::Color systemOrange(declarative::ColorScheme scheme);
    static graphics::Color systemPink(declarative::ColorScheme scheme);
    static graphics::Color systemPurple(declarative::ColorScheme scheme);
    static graphics::Color systemRed(declarative::ColorScheme scheme);
    static graphics::Color systemTeal(declarative::ColorScheme scheme);
    static graphics::Color systemYellow(declarative::ColorScheme scheme);
};
