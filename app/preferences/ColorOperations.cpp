/*
 * Derives colours by changing brightness in HSB, chooses a readable text colour, compares colours
 * and converts components both ways. The functions keep no state, and the brightness changes
 * return their input when it has no HSB form.
 */
#include "app/preferences/ColorOperations.hpp"

#include <algorithm>
#include <cmath>

using graphics::Color;

Color withBrightness(const Color& color, double v) {
    auto c = color.getHSBA();
    if (!c) return color;
    return Color::hsb(c->hue, c->saturation, v, c->alpha);
}

Color lighter(const Color& color) {
    auto c = color.getHSBA();
    if (!c) return color;
    return Color::hsb(c->hue, c->saturation, std::min(c->brightness * 1.3, 1.0), c->alpha);
}

Color darker(const Color& color) {
    auto c = color.getHSBA();
    if (!c) return color;
    return Color::hsb(c->hue, c->saturation, c->brightness * 0.75, c->alpha);
}

Color contrastingTextColor(const Color& color) {
    const double luminance = 0.299 * color.red + 0.587 * color.green + 0.114 * color.blue;
    // Pure green has luminance 0.587 and gets white text; yellow reaches 0.886 and gets the near
    // black.
    if (luminance > 0.65) return Color::hsb(0, 0, 0.025);
    return Color::white(1);
}

bool isApproximatelyEqual(const Color& receiver, const Color& other, bool exact) {
    if (exact) return receiver == other;
    const auto q = rgbaComponents(receiver);
    const auto r = rgbaComponents(other);
    for (std::size_t i = 0; i < 4; ++i) {
        // A receiver component of 0 leaves no tolerance, so the other must match it exactly. The
        // negated test also makes NaN count as different.
        if (!(std::fabs(r[i] - q[i]) <= q[i] * 0.01)) return false;
    }
    return true;
}

Color colorFromHSB(double h, double s, double b, double a) {
    // One value above 1 rescales all three, so (1, 1, 1) is read as fractions.
    if (h > 1 || s > 1 || b > 1) return Color::hsb(h / 360, s / 100, b / 100, a);
    return Color::hsb(h, s, b, a);
}

Color colorFromRGB(double r, double g, double b, double a) {
    if (r > 1 || g > 1 || b > 1) return Color{r / 255, g / 255, b / 255, a};
    return Color{r, g, b, a};
}

std::array<double, 4> rgbaComponents(const Color& color) {
    return {color.red, color.green, color.blue, color.alpha};
}

std::array<double, 4> hsbaComponents(const Color& color) {
    const Color::HSB c = color.hsba();
    // std::round rounds half away from zero.
    return {std::round(c.hue * 360), std::round(c.saturation * 100), std::round(c.brightness * 100), c.alpha};
}
