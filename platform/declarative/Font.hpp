#pragma once
// Fonts of declarative text: the text styles (which follow Dynamic Type) and fixed system fonts,
// with weight changes. They resolve to the system font of the graphics layer.
#include "platform/graphics/Font.hpp"

namespace declarative {

class Font {
  public:
    static Font largeTitle() { return style(34, graphics::FontWeight::regular); }
    static Font title() { return style(28, graphics::FontWeight::regular); }
    static Font headline() { return style(17, graphics::FontWeight::semibold); }
    static Font body() { return style(17, graphics::FontWeight::regular); }
    static Font callout() { return style(16, graphics::FontWeight::regular); }
    static Font subheadline() { return style(15, graphics::FontWeight::regular); }
    static Font footnote() { return style(13, graphics::FontWeight::regular); }
    static Font caption() { return style(12, graphics::FontWeight::regular); }
    // A fixed size that Dynamic Type leaves alone.
    static Font system(double size, graphics::FontWeight weight = graphics::FontWeight::regular);

    Font weight(graphics::FontWeight weight) const;
    Font bold() const { return weight(graphics::FontWeight::bold); }
    // Digits of equal width (the font's tabular figures).
    Font monospacedDigit() const;

    // The font to lay text out with (text styles scaled by the body style's metrics).
    graphics::Font resolved() const;
    double pointSize() const { return resolved().pointSize; }

    bool operator==(const Font&) const = default;

  private:
    static Font style(double size, graphics::FontWeight weight);
    double size_ = 17;
    graphics::FontWeight weight_ = graphics::FontWeight::regular;
    bool scalesWithDynamicType_ = true;
    bool monospacedDigits_ = false;
};

} // namespace declarative
