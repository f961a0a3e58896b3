/*
 * Traces the band's four corners; with a height of 30 from the origin it spans y 24 to 30.
 */
#include "packages/confetti/SlimRectangle.hpp"

declarative::Path SlimRectangle::path(const declarative::Rect& r) {
    declarative::Path p;
    p.move({r.minX(), 4 * r.maxY() / 5});
    p.addLine({r.maxX(), 4 * r.maxY() / 5});
    p.addLine({r.maxX(), r.maxY()});
    p.addLine({r.minX(), r.maxY()});
    return p;
}
