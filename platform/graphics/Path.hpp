#pragma once
// Vector paths (the platform's bezier path): lines, curves, arcs, rectangles with chosen rounded
// corners, ovals. Shape layers, shadows, masks and drawing contexts use them.
#include <optional>
#include <vector>

#include "platform/graphics/Geometry.hpp"

typedef struct _cairo cairo_t;

namespace graphics {

// Which corners a rounded rectangle rounds (the layer's masked corners).
enum CornerMask : unsigned {
    minXMinYCorner = 1,
    maxXMinYCorner = 2,
    minXMaxYCorner = 4,
    maxXMaxYCorner = 8,
    allCorners = 15,
};

class Path {
  public:
    enum class Op { move, line, curve, close };
    struct Element {
        Op op;
        Point p[3];
    };

    static Path rect(const Rect& r);
    static Path roundedRect(const Rect& r, double radius, unsigned corners = allCorners);
    static Path oval(const Rect& r);
    // The path a fraction `t` of the way from `from` to `to`, point by point; none when the two are
    // not made of the same elements in the same order.
    static std::optional<Path> interpolated(const Path& from, const Path& to, double t);

    void moveTo(Point p);
    void lineTo(Point p);
    void curveTo(Point end, Point control1, Point control2);
    void quadCurveTo(Point end, Point control);
    // Angles in radians, measured clockwise from +x on screen when `clockwise`.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void close();
    void append(const Path& other);

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }
    Point currentPoint() const { return current_; }
    Rect bounds() const;
    Path applying(const AffineTransform& t) const;
    // Adds the path to a Cairo context's current path.
    void addTo(cairo_t* cr) const;

  private:
    std::vector<Element> elements_;
    Point current_;
    Point start_;
};

} // namespace graphics
