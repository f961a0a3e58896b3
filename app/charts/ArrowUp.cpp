/*
 * Traces a closed triangle from bottom left to top middle to bottom right, with y growing
 * downwards.
 */
#include "app/charts/ArrowUp.hpp"

declarative::Path ArrowUp::path(const declarative::Rect& rect) {
    declarative::Path p;
    double w = rect.size.width, h = rect.size.height;
    p.move({rect.origin.x, rect.origin.y + h});
    p.addLine({rect.origin.x + w * 0.5, rect.origin.y});
    p.addLine({rect.origin.x + w, rect.origin.y + h});
    p.closeSubpath();
    return p;
}
