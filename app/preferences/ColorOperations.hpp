#pragma once
// The app's colour operations on top of the graphics colour value: brightness changes, a
// contrasting text colour, the theme's tolerant comparison, component export and the initialisers
// that take degrees, percents or 0...255 values.
#include <array>

#include "platform/graphics/Color.hpp"

// Same hue, saturation and alpha with brightness v; the colour unchanged when HSB cannot be read.
graphics::Color withBrightness(const graphics::Color& color, double v);
// Brightness × 1.3 capped at 1.
graphics::Color lighter(const graphics::Color& color);
// Brightness × 0.75.
graphics::Color darker(const graphics::Color& color);
// Near black (0/0/0.025) on light colours (luminance above 0.65), else white.
graphics::Color contrastingTextColor(const graphics::Color& color);
// exact: equality. Otherwise each of red, green, blue, alpha of `other` within 1% of the
// receiver's own component (the tolerance is relative to the receiver).
bool isApproximatelyEqual(const graphics::Color& receiver, const graphics::Color& other, bool exact);

// Components given as degrees and percents (any of h, s, b above 1: divided by 360, 100, 100) or
// as fractions; alpha is never scaled.
graphics::Color colorFromHSB(double h, double s, double b, double a);
// Components given as 0...255 (any of r, g, b above 1: divided by 255) or as fractions; alpha is
// never scaled.
graphics::Color colorFromRGB(double r, double g, double b, double a);

// [red, green, blue, alpha].
std::array<double, 4> rgbaComponents(const graphics::Color& color);
// [round(hue × 360), round(saturation × 100), round(brightness × 100), alpha], halves away from 0.
std::array<double, 4> hsbaComponents(const graphics::Color& color);
