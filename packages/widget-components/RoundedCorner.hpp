#pragma once
// A rectangle with only the chosen corners rounded, each by a cubic curve whose two control points
// lie on the corner itself: tighter than a circular arc (an eighth of the radius from each edge at
// its middle). The outline starts at the top-right corner, runs clockwise, stays open (filling or
// clipping closes it) and is built in the rectangle's own size: its origin is not added. The
// radius is used as given, also past half a side.
#include "packages/widget-components/KTCorners.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/Path.hpp"
#include "platform/declarative/Shape.hpp"

struct RoundedCorner {
    double radius = 0;
    KTCorners corners;

    // The outline for a rectangle of this size with these corners rounded by `radius`.
    static declarative::Path outline(const declarative::Rect& rect, KTCorners corners, double radius);
    declarative::Path path(const declarative::Rect& rect) const { return outline(rect, corners, radius); }
    declarative::Shape shape() const;
};

// The view clipped to RoundedCorner(radius, corners).
declarative::AnyView ktCornerRadius(const declarative::AnyView& view, double radius, KTCorners corners);
