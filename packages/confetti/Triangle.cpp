/*
 * Starts at the top middle and returns there with an explicit last line, so the outline has four
 * elements.
 */
#include "packages/confetti/Triangle.hpp"

declarative::Path Triangle::path(const declarative::Rect& r) {
    declarative::Path p;
    p.move({r.midX(), r.minY()});
    p.addLine({r.minX(), r.maxY()});
    p.addLine({r.maxX(), r.maxY()});
    p.addLine({r.midX(), r.minY()});
    return p;
}
