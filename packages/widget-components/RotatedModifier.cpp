/*
 * Measures the unturned content, computes the box of its turned corners and uses that box's size
 * as the frame. The measured size is state, so a build works with the size stored by an earlier
 * layout.
 */
#include "packages/widget-components/RotatedModifier.hpp"

#include <algorithm>
#include <cmath>

#include "packages/widget-components/ViewOperations.hpp"

using declarative::AnyView;
using declarative::Rect;
using declarative::Size;

Rect RotatedModifier::rotatedBounds(Size size, declarative::Angle angle) {
    double c = std::cos(angle.radians), s = std::sin(angle.radians);
    double xs[4] = {-size.width / 2, size.width / 2, -size.width / 2, size.width / 2};
    double ys[4] = {-size.height / 2, -size.height / 2, size.height / 2, size.height / 2};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    // Turns each corner about the centre and keeps the extremes. A 100 by 40 size at 45° reaches
    // 49.5 each way, which rounds outwards to 50 and gives a 100 by 100 box.
    for (int i = 0; i < 4; ++i) {
        double x = xs[i] * c - ys[i] * s, y = xs[i] * s + ys[i] * c;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // Whole numbers outwards; a hair of rounding error (cos 90° is not 0) is not a point more.
    auto down = [](double v) { return std::floor(v + 1e-9); };
    auto up = [](double v) { return std::ceil(v - 1e-9); };
    minX = down(minX), minY = down(minY), maxX = up(maxX), maxY = up(maxY);
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

AnyView RotatedModifier::body(const declarative::Environment&) const {
    Rect bounds = rotatedBounds(size.get(), angle);
    // fixedSize keeps the measurement independent of the frame set below, which is empty at first.
    // Capturing comes before the rotation, so the unturned size is stored.
    return captureSize(content.fixedSize(), size.binding())
        .rotationEffect(angle)
        .frame(bounds.size.width, bounds.size.height);
}
