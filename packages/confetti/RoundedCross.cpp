/*
 * Traces the plus sign clockwise from its left arm, each curve using an inner corner as control
 * point. In a 30 by 30 rectangle at the origin, the first runs from (0, 10) to (10, 0) around (10,
 * 10).
 */
#include "packages/confetti/RoundedCross.hpp"

declarative::Path RoundedCross::path(const declarative::Rect& r) {
    const double minX = r.minX(), minY = r.minY(), maxX = r.maxX(), maxY = r.maxY();
    declarative::Path p;
    p.move({minX, maxY / 3});
    p.addQuadCurve({maxX / 3, minY}, {maxX / 3, maxY / 3});
    p.addLine({2 * maxX / 3, minY});
    p.addQuadCurve({maxX, maxY / 3}, {2 * maxX / 3, maxY / 3});
    p.addLine({maxX, 2 * maxY / 3});
    p.addQuadCurve({2 * maxX / 3, maxY}, {2 * maxX / 3, 2 * maxY / 3});
    p.addLine({maxX / 3, maxY});
    p.addQuadCurve({2 * minX / 3, 2 * maxY / 3}, {maxX / 3, 2 * maxY / 3});
    return p;
}
