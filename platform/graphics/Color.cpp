/*
 * Converts colours between red-green-blue and hue-saturation-brightness by splitting the hue
 * circle into six sectors. Alpha passes through unchanged both ways.
 */
#include "platform/graphics/Color.hpp"

#include <algorithm>
#include <cmath>

namespace graphics {

Color Color::hsb(double hue, double saturation, double brightness, double alpha) {
    if (saturation == 0) return Color{brightness, brightness, brightness, alpha};
    // Keeps the fraction, so -0.25 becomes 0.75. That is sector 4 with f = 0.5, which at full
    // saturation and brightness gives (0.5, 0, 1).
    double h = hue - std::floor(hue);
    h *= 6.0;
    int sector = static_cast<int>(std::floor(h));
    double f = h - sector;
    double p = brightness * (1 - saturation);
    double q = brightness * (1 - saturation * f);
    double t = brightness * (1 - saturation * (1 - f));
    // A tiny negative hue can round up to exactly 1 and give sector 6; the remainder brings it
    // back to red.
    switch (sector % 6) {
    case 0:
        return Color{brightness, t, p, alpha};
    case 1:
        return Color{q, brightness, p, alpha};
    case 2:
        return Color{p, brightness, t, alpha};
    case 3:
        return Color{p, q, brightness, alpha};
    case 4:
        return Color{t, p, brightness, alpha};
    default:
        return Color{brightness, p, q, alpha};
    }
}

Color::HSB Color::hsba() const {
    double maxc = std::max({red, green, blue});
    double minc = std::min({red, green, blue});
    double delta = maxc - minc;
    HSB out;
    out.alpha = alpha;
    out.brightness = maxc;
    out.saturation = maxc != 0 ? delta / maxc : 0;
    if (delta == 0) {
        out.hue = 0;
    } else {
        double h;
        if (maxc == red)
            h = (green - blue) / delta;
        else if (maxc == green)
            h = 2 + (blue - red) / delta;
        else
            h = 4 + (red - green) / delta;
        h /= 6;
        // Reds that lean to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, which wraps to
        // about 0.917.
        if (h < 0) h += 1;
        out.hue = h;
    }
    return out;
}

std::optional<Color::HSB> Color::getHSBA() const {
    if (!std::isfinite(red) || !std::isfinite(green) || !std::isfinite(blue) || !std::isfinite(alpha))
        return std::nullopt;
    return hsba();
}

} // namespace graphics
