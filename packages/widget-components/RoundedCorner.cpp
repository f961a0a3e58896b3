/*
 * Traces the rectangle corner by corner and wraps the outline as a shape for clipping. Each corner
 * is either a line to the corner point, or a line that stops `r` short followed by a curve to `r`
 * past it.
 */
#include "packages/widget-components/RoundedCorner.hpp"

using declarative::Path;
using declarative::Point;

Path RoundedCorner::outline(const declarative::Rect& rect, KTCorners corners, double r) {
    double w = rect.size.width, h = rect.size.height;
    Path p;
    p.move({w, 0});
    if (corners.contains(KTCorners::topRight())) {
        // Runs back along the top edge from the start point. When filling closes the outline, the
        // closing line covers the same stretch, so the spike encloses no area.
        p.addLine({w - r, 0});
        p.addCurve({w, r}, {w, 0}, {w, 0});
    } else {
        p.addLine({w, 0});
    }
    if (corners.contains(KTCorners::bottomRight())) {
        p.addLine({w, h - r});
        p.addCurve({w - r, h}, {w, h}, {w, h});
    } else {
        p.addLine({w, h});
    }
    if (corners.contains(KTCorners::bottomLeft())) {
        p.addLine({r, h});
        p.addCurve({0, h - r}, {0, h}, {0, h});
    } else {
        p.addLine({0, h});
    }
    if (corners.contains(KTCorners::topLeft())) {
        p.addLine({0, r});
        p.addCurve({r, 0}, {0, 0}, {0, 0});
    } else {
        p.addLine({0, 0});
    }
    return p;
}

declarative::Shape RoundedCorner::shape() const {
    // The shape holds a copy, so it stays valid after this value is gone.
    RoundedCorner self = *this;
    return declarative::Shape([self](const declarative::Rect& rect) { return self.path(rect); });
}

declarative::AnyView ktCornerRadius(const declarative::AnyView& view, double radius, KTCorners corners) {
    return view.clipShape(RoundedCorner{radius, corners}.shape());
}
