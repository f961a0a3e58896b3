#pragma once
// The declarative views' path: a value of subpaths made of moves, lines, quadratic and cubic
// curves and closes, in points with y growing downwards. Besides building it can be walked element
// by element, measured and trimmed by arc length (curves flattened into fine chords, then cut
// exactly), and bounded tightly (curve extremes, not control points).
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/Geometry.hpp"
#include "platform/graphics/Path.hpp"

namespace declarative {

using graphics::AffineTransform;
using graphics::Point;
using graphics::Rect;
using graphics::Size;

// How rounded rectangles turn their corners: circular arcs, or the smoother continuous curve.
enum class RoundedCornerStyle { circular, continuous };

class Path {
  public:
    enum class ElementKind { move, line, quadCurve, curve, closeSubpath };
    // `to` is the end point; quad curves use control1, cubic curves control1 and control2.
    struct Element {
        ElementKind kind = ElementKind::move;
        Point to;
        Point control1;
        Point control2;
        bool operator==(const Element&) const = default;
    };

    Path() = default;
    // The rectangle as a closed subpath.
    explicit Path(const Rect& rect);
    static Path ellipse(const Rect& rect);
    static Path roundedRect(const Rect& rect, double cornerRadius,
                            RoundedCornerStyle style = RoundedCornerStyle::circular);

    void move(Point to);
    // Without a current point a line, curve or arc starts a subpath where it begins.
    void addLine(Point to);
    void addLines(const std::vector<Point>& points);
    void addQuadCurve(Point to, Point control);
    void addCurve(Point to, Point control1, Point control2);
    void closeSubpath();
    void addRect(const Rect& rect);
    void addEllipse(const Rect& rect);
    void addRoundedRect(const Rect& rect, double cornerRadius,
                        RoundedCornerStyle style = RoundedCornerStyle::circular);
    // An arc of the circle around `center` (angles in radians from +x; y grows downwards). With
    // clockwise false the angle grows from start to end, which turns clockwise on screen. A line
    // joins the current point to the arc's start; a sweep of a full turn or more is one circle.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise,
                const AffineTransform& transform = {});
    void addPath(const Path& path, const AffineTransform& transform = {});

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }
    void forEach(const std::function<void(const Element&)>& body) const;
    // The end of the last element; none for an empty path.
    std::optional<Point> currentPoint() const;

    // The smallest rectangle holding every point on the path (moves included); empty when the
    // path is.
    Rect boundingRect() const;
    // Arc length, curves measured along 100 chords each.
    double length() const;
    // The arc length of each element, in order: 0 for a move, the line back to where its subpath
    // began for a close. Lengths are measured once and kept with the path and its copies.
    const std::vector<double>& elementLengths() const;
    // The part between two fractions of the length (each clamped to 0...1); empty when
    // `from` >= `to` or the path has no length.
    Path trimmedPath(double from, double to) const;
    Path applying(const AffineTransform& transform) const;

    // The same outline for drawing contexts and layers.
    graphics::Path graphicsPath() const;

    bool operator==(const Path& other) const {
        return elements_ == other.elements_ && subpathStart_ == other.subpathStart_;
    }

  private:
    struct Measure;
    Point startOfDrawing();
    void push(const Element& element);
    // Every change of the elements gives the path a measure of its own, still unmade.
    void edited();
    const Measure& measure() const;

    std::vector<Element> elements_;
    Point subpathStart_;
    std::shared_ptr<Measure> measure_;
};

} // namespace declarative
