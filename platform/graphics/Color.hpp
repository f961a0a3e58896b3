#pragma once
// A colour value: red, green, blue and alpha in the extended sRGB range (components may leave 0..1).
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

    bool operator==(const Color&) const = default;
};

} // namespace graphics
