/*
 * Turns fractions and insets of a given rectangle into a few points and strokes lines through
 * them. Straight lines go through strokeThrough, which sets colour and width before it strokes;
 * the swap arcs are stroked directly and use it for their barbs. The context keeps the last colour
 * and width afterwards.
 */
#include "app/interface-kit/DrawnShapes.hpp"

#include <cmath>
#include <initializer_list>

#include "platform/graphics/Path.hpp"

using graphics::Color;
using graphics::Path;
using graphics::Point;
using graphics::Rect;

namespace {

void strokeThrough(graphics::GraphicsContext& ctx, const Color& color, std::initializer_list<Point> points,
                   double lineWidth = 1) {
    Path path;
    // The first point goes through lineTo as well, so the path has to start there without a
    // separate move.
    for (Point p : points)
        path.lineTo(p);
    ctx.setStrokeColor(color);
    ctx.setLineWidth(lineWidth);
    ctx.stroke(path);
}

} // namespace

void drawCheckmark(graphics::GraphicsContext& ctx, const Color& color, const Rect& rect) {
    const double x = rect.minX(), y = rect.minY(), w = rect.width(), h = rect.height();
    // In a 48-point square at the origin the points are (13, 26), (20, 33) and (36, 17), so both
    // strokes run at 45 degrees.
    strokeThrough(ctx, color,
                  {{x + 0.27083 * w, y + 0.54167 * h},
                   {x + 0.41667 * w, y + 0.6875 * h},
                   {x + 0.75 * w, y + 0.35417 * h}});
}

void drawPlus(graphics::GraphicsContext& ctx, const Color& color, const Rect& rect) {
    Rect r = rect.insetBy(5, 5);
    strokeThrough(ctx, color, {{r.minX(), r.midY()}, {r.maxX(), r.midY()}});
    strokeThrough(ctx, color, {{r.midX(), r.minY()}, {r.midX(), r.maxY()}});
}

void drawLeftChevron(graphics::GraphicsContext& ctx, const Color& color, const Rect& rect) {
    Rect r = rect.insetBy(5, 5);
    // In a 30-point square at the origin, r spans 5 to 25 and q is 5: the ends sit at x 20 and the
    // tip at x 10.
    const double q = r.width() / 4;
    strokeThrough(ctx, color, {{r.midX() + q, r.minY()}, {r.minX() + q, r.midY()}, {r.midX() + q, r.maxY()}});
}

void drawRightChevron(graphics::GraphicsContext& ctx, const Color& color, const Rect& rect) {
    Rect r = rect.insetBy(5, 5);
    const double q = r.width() / 4;
    strokeThrough(ctx, color, {{r.minX() + q, r.minY()}, {r.midX() + q, r.midY()}, {r.minX() + q, r.maxY()}});
}

void drawSwapArcs(graphics::GraphicsContext& ctx, const Color& colorA, const Color& colorB, double width,
                  double height, double lineWidth) {
    const double c = width / 2, r = width / 3;
    const double degree = M_PI / 180;
    ctx.setLineWidth(lineWidth);

    Path lower;
    lower.addArc({c, c}, r, 10 * degree, 170 * degree, true);
    ctx.setStrokeColor(colorB);
    ctx.stroke(lower);

    Path upper;
    upper.addArc({c, c}, r, 350 * degree, 190 * degree, false);
    ctx.setStrokeColor(colorA);
    ctx.stroke(upper);

    const double left = c - r, right = c + r;
    const double y1 = height / 2 - 5, y2 = height / 2 + 5;
    // Each barb is a 6-point line ending beside its arc. For width and height 30, right is 25 and
    // y1 is 10; theta is about 35.5 degrees, and the barb runs from about (24.0, 4.1) to (25, 10).
    // The other is its mirror through the centre, from about (6.0, 25.9) to (5, 20).
    const double theta = std::atan2(y1, 14.0);
    strokeThrough(
        ctx, colorA,
        {{right - 6 * std::cos(theta + M_PI / 4), y1 - 6 * std::sin(theta + M_PI / 4)}, {right, y1}},
        lineWidth);
    const double phi = std::atan2(y2 - height, -14.0);
    strokeThrough(ctx, colorB,
                  {{left - 6 * std::cos(phi + M_PI / 4), y2 - 6 * std::sin(phi + M_PI / 4)}, {left, y2}},
                  lineWidth);
}
