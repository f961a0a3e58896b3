#include "platform/graphics/Color.hpp"

#include <algorithm>
#include <cmath>

namespace graphics {

Color Color::hsb(double hue, double saturation, double brightness, double alpha) {
    if (saturation == 0) return Color{brightness, brightness, brightness, alpha};
    double h = hue - std::floor(hue);
    h *= 6.0;
    int sector = static_cast<int>(std::floor(h));
    double f = h - sector;
    double p = brightness * (1 - saturation);
    double q = brightness * (1 - saturation * f);
    double t = brightness * (1 - saturation * (1 - f));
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

Color Color::fromHSB(double h, double s, double b, double a) {
    if (h > 1 || s > 1 || b > 1) return hsb(h / 360, s / 100, b / 100, a);
    return hsb(h, s, b, a);
}

Color Color::fromRGB(double r, double g, double b, double a) {
    if (r > 1 || g > 1 || b > 1) return Color{r / 255, g / 255, b / 255, a};
    return Color{r, g, b, a};
}

Color Color::withBrightness(double v) const {
    auto c = getHSBA();
    if (!c) return *this;
    return hsb(c->hue, c->saturation, v, c->alpha);
}

Color Color::lighter() const {
    auto c = getHSBA();
    if (!c) return *this;
    return hsb(c->hue, c->saturation, std::min(c->brightness * 1.3, 1.0), c->alpha);
}

Color Color::darker() const {
    auto c = getHSBA();
    if (!c) return *this;
    return hsb(c->hue, c->saturation, c->brightness * 0.75, c->alpha);
}

Color Color::contrastingTextColor() const {
    double luminance = 0.299 * red + 0.587 * green + 0.114 * blue;
    if (luminance > 0.65) return hsb(0, 0, 0.025);
    return white(1);
}

bool Color::isApproximatelyEqual(const Color& other, bool exact) const {
    if (exact) return *this == other;
    auto q = rgbaComponents();
    auto r = other.rgbaComponents();
    for (std::size_t i = 0; i < 4; ++i) {
        if (!(std::fabs(r[i] - q[i]) <= q[i] * 0.01)) return false;
    }
    return true;
}

std::array<double, 4> Color::hsbaComponents() const {
    HSB c = hsba();
    // std::round rounds half away from zero.
    return {std::round(c.hue * 360), std::round(c.saturation * 100), std::round(c.brightness * 100), c.alpha};
}

} // namespace graphics
