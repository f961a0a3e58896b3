#pragma once
// A colour value: red, green, blue and alpha in the extended sRGB range (components may leave 0..1).
#include <array>
#include <optional>

namespace graphics {

struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    struct HSB {
        double hue = 0; // 0..1
        double saturation = 0;
        double brightness = 0;
        double alpha = 1;
    };

    static Color rgb(double r, double g, double b, double a = 1) { return Color{r, g, b, a}; }
    // The platform's white-level colour.
    static Color white(double level, double a = 1) { return Color{level, level, level, a}; }
    static Color black(double a = 1) { return Color{0, 0, 0, a}; }
    // The platform's hue-saturation-brightness initialiser (hue in 0..1, 1 wraps to 0).
    static Color hsb(double hue, double saturation, double brightness, double alpha = 1);
    // The platform's HSB getter (the conversion itself; see getHSBA for the failable form).
    HSB hsba() const;
    // The failable HSB getter: none for a colour that cannot report HSB (non-finite components).
    std::optional<HSB> getHSBA() const;
    Color withAlphaComponent(double a) const { return Color{red, green, blue, a}; }

    // Components given as degrees and percents (any of h, s, b above 1: divided by 360, 100, 100)
    // or as fractions; alpha is never scaled.
    static Color fromHSB(double h, double s, double b, double a);
    // Components given as 0..255 (any of r, g, b above 1: divided by 255) or as fractions; alpha
    // is never scaled.
    static Color fromRGB(double r, double g, double b, double a);

    // Same hue, saturation and alpha with brightness v; unchanged when HSB cannot be read.
    Color withBrightness(double v) const;
    // Brightness × 1.3 capped at 1.
    Color lighter() const;
    // Brightness × 0.75.
    Color darker() const;
    // Near black (0/0/0.025) on light colours (luminance above 0.65), else white.
    Color contrastingTextColor() const;
    // exact: equality. Otherwise each of red, green, blue, alpha of other within 1% of this
    // colour's own component (the tolerance is relative to the receiver).
    bool isApproximatelyEqual(const Color& other, bool exact) const;
    // [red, green, blue, alpha].
    std::array<double, 4> rgbaComponents() const { return {red, green, blue, alpha}; }
    // [round(hue × 360), round(saturation × 100), round(brightness × 100), alpha].
    std::array<double, 4> hsbaComponents() const;

    bool operator==(const Color&) const = default;
};

} // namespace graphics
