/*
 * Value types for layout and drawing arithmetic, whose operations return new values and leave
 * their operands alone. A rectangle may hold a negative size: its edge accessors put the edges in
 * order, and the tests and combinations build on those accessors. Transforms map points directly
 * and rectangles by way of their corners. Comparisons are exact, with no tolerance for rounding.
 */
#pragma once
// Points, sizes, rectangles, insets and affine transforms in points (y grows downwards).
#include <algorithm>
#include <cmath>

namespace graphics {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const EdgeInsets&) const = default;
    EdgeInsets operator+(EdgeInsets o) const {
        return {top + o.top, left + o.left, bottom + o.bottom, right + o.right};
    }
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point o, Size s) : origin(o), size(s) {}
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}

    // With origin 10 and width -4 the edges are 6 and 10, so the smaller one is the minimum
    // whichever way the size points.
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return std::abs(size.width); }
    double height() const { return std::abs(size.height); }
    Point center() const { return {midX(), midY()}; }
    // Only a size of exactly zero counts as empty; a negative one still covers an area.
    bool isEmpty() const { return size.width == 0 || size.height == 0; }
    // The left and top edges belong to the rect, the right and bottom ones do not, so a point on
    // the border between two adjoining rects falls in just one.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool intersects(const Rect& r) const {
        return !isEmpty() && !r.isEmpty() && minX() < r.maxX() && r.minX() < maxX() && minY() < r.maxY() &&
               r.minY() < maxY();
    }
    // Rects that only touch have no intersection: 0..10 and 10..20 give x0 = x1 = 10, and the
    // result is the zero rect at the origin, not an empty one at the shared edge.
    Rect intersection(const Rect& r) const {
        double x0 = std::max(minX(), r.minX()), y0 = std::max(minY(), r.minY());
        double x1 = std::min(maxX(), r.maxX()), y1 = std::min(maxY(), r.maxY());
        if (x1 <= x0 || y1 <= y0) return Rect{};
        return Rect{x0, y0, x1 - x0, y1 - y0};
    }
    // An empty rect adds nothing, not even its position, so a union can be gathered starting from
    // a default rect.
    Rect unionWith(const Rect& r) const {
        if (isEmpty()) return r;
        if (r.isEmpty()) return *this;
        double x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
        return Rect{x0, y0, std::max(maxX(), r.maxX()) - x0, std::max(maxY(), r.maxY()) - y0};
    }
    // Takes the amount off both sides, hence twice from the size; negative amounts enlarge the
    // rect.
    Rect insetBy(double dx, double dy) const {
        return Rect{origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy};
    }
    Rect inset(const EdgeInsets& e) const {
        return Rect{origin.x + e.left, origin.y + e.top, size.width - e.left - e.right,
                    size.height - e.top - e.bottom};
    }
    Rect offsetBy(double dx, double dy) const {
        return Rect{origin.x + dx, origin.y + dy, size.width, size.height};
    }
    bool operator==(const Rect&) const = default;
};

// x' = a x + c y + tx, y' = b x + d y + ty
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Since y grows downwards, a positive angle turns clockwise on screen: a quarter turn takes
    // (1, 0) to (0, 1), which lies below the origin.
    static AffineTransform rotation(double radians) {
        double s = std::sin(radians), k = std::cos(radians);
        return {k, s, -s, k, 0, 0};
    }
    bool isIdentity() const { return *this == AffineTransform{}; }
    // This transform followed by `t`.
    AffineTransform concatenating(const AffineTransform& t) const {
        return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
                c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
    }
    // The new step goes in front of this transform, so it acts on points first, in local
    // coordinates. A scale by 2 followed by translatedBy(3, 0) takes (1, 0) to (4, 0) and then to
    // (8, 0). Swapping the operands would give (5, 0).
    AffineTransform translatedBy(double x, double y) const { return translation(x, y).concatenating(*this); }
    AffineTransform scaledBy(double sx, double sy) const { return scale(sx, sy).concatenating(*this); }
    AffineTransform rotatedBy(double r) const { return rotation(r).concatenating(*this); }
    AffineTransform inverted() const {
        double det = a * d - b * c;
        // A transform that flattens the plane, such as a scale by 0, has no inverse and comes back
        // unchanged, so callers cannot tell from the result alone that it failed.
        if (det == 0) return *this;
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Gives the upright box around the four mapped corners. Under a rotation it is larger than the
    // shape itself, so mapping it back through the inverse need not return the original rect.
    Rect apply(const Rect& r) const {
        Point p[4] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                      apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
        double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        return Rect{x0, y0, x1 - x0, y1 - y0};
    }
    bool operator==(const AffineTransform&) const = default;
};

} // namespace graphics
