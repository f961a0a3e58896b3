/*
 * Builds outlines as a list of move, line, curve and close elements and replays them into a Cairo
 * context. Shapes such as rectangles, rounded rectangles and ovals are composed from the same
 * building calls, and arcs and quadratic curves are converted to cubics, so the list needs only
 * those four kinds. The current and start points are kept beside the list: each new segment
 * continues from the first, and closing returns to the second.
 */
#include "platform/graphics/Path.hpp"

#include <cairo.h>

#include <cmath>

namespace graphics {

Path Path::rect(const Rect& r) {
    Path p;
    p.moveTo({r.minX(), r.minY()});
    p.lineTo({r.maxX(), r.minY()});
    p.lineTo({r.maxX(), r.maxY()});
    p.lineTo({r.minX(), r.maxY()});
    p.close();
    return p;
}

Path Path::roundedRect(const Rect& r, double radius, unsigned corners) {
    // Limits the radius to half the shorter side so neighbouring corners cannot overlap: 30 on a
    // 100 by 40 rectangle becomes 20. A negative radius becomes 0 and gives the plain rectangle.
    radius = std::max(0.0, std::min(radius, std::min(r.width(), r.height()) / 2));
    if (radius == 0 || corners == 0) return rect(r);
    // Corners left out of the mask get radius 0, so their lines meet in a sharp corner and their
    // arc is skipped.
    auto rad = [&](unsigned bit) { return (corners & bit) ? radius : 0.0; };
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    Path p;
    double tl = rad(minXMinYCorner), tr = rad(maxXMinYCorner), bl = rad(minXMaxYCorner),
           br = rad(maxXMaxYCorner);
    p.moveTo({x0 + tl, y0});
    p.lineTo({x1 - tr, y0});
    if (tr > 0) p.addArc({x1 - tr, y0 + tr}, tr, -M_PI / 2, 0, true);
    p.lineTo({x1, y1 - br});
    if (br > 0) p.addArc({x1 - br, y1 - br}, br, 0, M_PI / 2, true);
    p.lineTo({x0 + bl, y1});
    if (bl > 0) p.addArc({x0 + bl, y1 - bl}, bl, M_PI / 2, M_PI, true);
    p.lineTo({x0, y0 + tl});
    if (tl > 0) p.addArc({x0 + tl, y0 + tl}, tl, M_PI, 3 * M_PI / 2, true);
    p.close();
    return p;
}

Path Path::oval(const Rect& r) {
    // Four cubic quarter arcs.
    const double k = 0.5522847498;
    // The outline starts at the right-hand point and runs through the bottom, left and top. Each
    // control point lies k radii along the tangent, which keeps the joins smooth.
    double cx = r.midX(), cy = r.midY(), rx = r.width() / 2, ry = r.height() / 2;
    Path p;
    p.moveTo({cx + rx, cy});
    p.curveTo({cx, cy + ry}, {cx + rx, cy + k * ry}, {cx + k * rx, cy + ry});
    p.curveTo({cx - rx, cy}, {cx - k * rx, cy + ry}, {cx - rx, cy + k * ry});
    p.curveTo({cx, cy - ry}, {cx - rx, cy - k * ry}, {cx - k * rx, cy - ry});
    p.curveTo({cx + rx, cy}, {cx + k * rx, cy - ry}, {cx + rx, cy - k * ry});
    p.close();
    return p;
}

// Blends two paths point by point, which needs the same elements in the same order; otherwise
// there is no result. t is not clamped, so values outside 0...1 extrapolate. At t 0.25, 10 and 20
// give 12.5.
std::optional<Path> Path::interpolated(const Path& from, const Path& to, double t) {
    if (from.elements_.size() != to.elements_.size()) return std::nullopt;
    auto mix = [t](Point a, Point b) { return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
    Path out;
    out.elements_.reserve(from.elements_.size());
    for (std::size_t i = 0; i < from.elements_.size(); ++i) {
        const Element &a = from.elements_[i], &b = to.elements_[i];
        if (a.op != b.op) return std::nullopt;
        out.elements_.push_back({a.op, {mix(a.p[0], b.p[0]), mix(a.p[1], b.p[1]), mix(a.p[2], b.p[2])}});
    }
    out.current_ = mix(from.current_, to.current_);
    out.start_ = mix(from.start_, to.start_);
    return out;
}

void Path::moveTo(Point p) {
    elements_.push_back({Op::move, {p, {}, {}}});
    current_ = start_ = p;
}

void Path::lineTo(Point p) {
    // A line needs a starting point, so on an empty path it becomes a move.
    if (elements_.empty()) return moveTo(p);
    elements_.push_back({Op::line, {p, {}, {}}});
    current_ = p;
}

void Path::curveTo(Point end, Point c1, Point c2) {
    if (elements_.empty()) moveTo(current_);
    // The stored order is both control points and then the end, as cairo_curve_to takes them,
    // although the end is the first argument here.
    elements_.push_back({Op::curve, {c1, c2, end}});
    current_ = end;
}

// Each cubic control point lies two thirds of the way from an end to the quadratic one. From (0,0)
// to (6,0) with control (3,3) they are (2,2) and (4,2).
void Path::quadCurveTo(Point end, Point c) {
    Point s = current_;
    curveTo(end, {s.x + 2.0 / 3 * (c.x - s.x), s.y + 2.0 / 3 * (c.y - s.y)},
            {end.x + 2.0 / 3 * (c.x - end.x), end.y + 2.0 / 3 * (c.y - end.y)});
}

void Path::addArc(Point c, double radius, double a0, double a1, bool clockwise) {
    // Screen coordinates: clockwise means increasing angle.
    if (clockwise) {
        // Adds full turns until the end lies ahead in the chosen direction: clockwise from 3π/2 to
        // 0 becomes 3π/2 to 2π, a quarter turn.
        while (a1 < a0)
            a1 += 2 * M_PI;
    } else {
        while (a1 > a0)
            a1 -= 2 * M_PI;
    }
    Point start{c.x + radius * std::cos(a0), c.y + radius * std::sin(a0)};
    if (elements_.empty())
        moveTo(start);
    else
        lineTo(start);
    double total = a1 - a0;
    // At most a quarter turn per cubic keeps the curve close to a circle. The small subtraction
    // stops rounding noise from adding a segment, so a full turn gives 4 and not 5.
    int segments = std::max(1, static_cast<int>(std::ceil(std::abs(total) / (M_PI / 2) - 1e-9)));
    double step = total / segments;
    for (int i = 0; i < segments; ++i) {
        double s = a0 + i * step, e = s + step;
        // The control distance for the segment's angle; a quarter turn gives 4/3 * tan(π/8), about
        // 0.5523, the same constant as in oval. Its sign follows the step, so counterclockwise
        // arcs need no separate case.
        double k = 4.0 / 3.0 * std::tan(step / 4);
        Point p0{c.x + radius * std::cos(s), c.y + radius * std::sin(s)};
        Point p3{c.x + radius * std::cos(e), c.y + radius * std::sin(e)};
        Point c1{p0.x - k * radius * std::sin(s), p0.y + k * radius * std::cos(s)};
        Point c2{p3.x + k * radius * std::sin(e), p3.y - k * radius * std::cos(e)};
        curveTo(p3, c1, c2);
    }
}

void Path::close() {
    if (elements_.empty()) return;
    elements_.push_back({Op::close, {}});
    // Drawing after a close goes on from the start of the subpath, matching Cairo's own current
    // point.
    current_ = start_;
}

void Path::append(const Path& other) {
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
    current_ = other.current_;
    start_ = other.start_;
}

// Counts control points as well, so the box contains every curve but can be larger than the
// visible outline. A path without points gives an empty Rect.
Rect Path::bounds() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& e : elements_) {
        int n = e.op == Op::curve ? 3 : e.op == Op::close ? 0 : 1;
        for (int i = 0; i < n; ++i) {
            const Point& p = e.p[i];
            if (!any) {
                x0 = x1 = p.x, y0 = y1 = p.y, any = true;
            } else {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
                y1 = std::max(y1, p.y);
            }
        }
    }
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

Path Path::applying(const AffineTransform& t) const {
    Path out = *this;
    // Moving the control points is enough, because an affine transform of a cubic is the cubic of
    // the transformed points. Unused slots change too, but bounds and addTo do not read them.
    for (auto& e : out.elements_)
        for (auto& p : e.p)
            p = t.apply(p);
    out.current_ = t.apply(current_);
    out.start_ = t.apply(start_);
    return out;
}

// Adds to whatever path the context already holds, so callers that want only this one start with
// cairo_new_path. Points pass through the matrix in force at this moment.
void Path::addTo(cairo_t* cr) const {
    for (const auto& e : elements_) {
        switch (e.op) {
        case Op::move:
            cairo_move_to(cr, e.p[0].x, e.p[0].y);
            break;
        case Op::line:
            cairo_line_to(cr, e.p[0].x, e.p[0].y);
            break;
        case Op::curve:
            cairo_curve_to(cr, e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y, e.p[2].x, e.p[2].y);
            break;
        case Op::close:
            cairo_close_path(cr);
            break;
        }
    }
}

} // namespace graphics
