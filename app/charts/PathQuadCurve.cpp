/*
 * Builds chart outlines from values and measures them. The builders first place the values as
 * points, then join them with smooth segments or straight lines. To find the point at a given x,
 * the measuring side divides the length covered up to x by the total length, cuts a tiny piece out
 * of the path around that fraction and takes the middle of its bounding box. This relies on x
 * growing along the path, since measuring stops at the first element that ends beyond x.
 */
#include "app/charts/PathQuadCurve.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/foundation/Fatal.hpp"

namespace {

using Path = declarative::Path;
using Point = declarative::Point;
using Kind = Path::ElementKind;

// Whole and partial curve lengths both cut the curve at k / 100. Keep them on the same count, or a
// length up to x would no longer fit the total it is divided by.
constexpr int kChords = 100;

double distance(Point a, Point b) {
    // Chord lengths are far from overflow; hypot's care costs more than the rest of measuring.
    double dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The point of the straight line a-b whose x is `x`.
Point onLineAtX(Point a, Point b, double x) {
    double dx = b.x - a.x;
    // A vertical line has no single y at x, so it yields the y of `a`. The clamp keeps y between
    // the two ends. From (0, 0) to (10, 20), x = 2.5 gives t = 0.25 and the point (2.5, 5).
    double t = dx != 0 ? std::clamp((x - a.x) / dx, 0.0, 1.0) : 0.0;
    return {x, a.y + (b.y - a.y) * t};
}

Point quadAt(Point s, Point c, Point p, double t) {
    // The weights add up to 1, so t = 0 gives exactly the start and t = 1 exactly the end.
    double u = 1 - t;
    return {u * u * s.x + 2 * t * u * c.x + t * t * p.x, u * u * s.y + 2 * t * u * c.y + t * t * p.y};
}

Point cubicAt(Point s, Point c1, Point c2, Point p, double t) {
    double u = 1 - t;
    return {u * u * u * s.x + 3 * t * u * u * c1.x + 3 * t * t * u * c2.x + t * t * t * p.x,
            u * u * u * s.y + 3 * t * u * u * c1.y + 3 * t * t * u * c2.y + t * t * t * p.y};
}

double chordLength(const std::function<Point(double)>& curve) {
    double total = 0;
    for (int k = 0; k < kChords; ++k)
        total +=
            distance(curve(static_cast<double>(k) / kChords), curve(static_cast<double>(k + 1) / kChords));
    return total;
}

// Walks the chords from the start and stops at the first one that reaches x. A curve that begins
// at or to the right of x has length 0, and one that ends before x counts whole.
double chordLengthToX(const std::function<Point(double)>& curve, double x) {
    double total = 0;
    for (int k = 1; k <= kChords; ++k) {
        Point q0 = curve(static_cast<double>(k - 1) / kChords), q1 = curve(static_cast<double>(k) / kChords);
        if (q0.x >= x) break;
        if (q1.x > x) {
            // The chord that crosses x counts only up to the crossing, found on the straight chord
            // and not on the curve itself.
            total += distance(q0, onLineAtX(q0, q1, x));
            break;
        }
        total += distance(q0, q1);
        if (q1.x == x) break;
    }
    return total;
}

// y moved from the midpoint `o` by its distance to `towards`, in the direction of `towards`
// relative to `mid`: the control point level with its data point.
double levelWith(double towards, double mid, double o) {
    // The caller passes an `o` halfway between `mid` and `towards`, so each branch lands on
    // `towards`: with towards 0, mid 5 and o 2.5 the result is 2.5 - 2.5 = 0.
    if (towards > mid) return o + std::abs(towards - o);
    if (towards < mid) return o - std::abs(towards - o);
    return o;
}

// The path must already stand at `a`. The pair is split at its midpoint, and the two curves meet
// there with the same slope. From (0, 0) to (10, 20) the midpoint is (5, 10) and the controls are
// (2.5, 0) and (7.5, 20), so both curves have slope 4 at the join.
void addSmoothSegment(Path& path, Point a, Point b) {
    Point m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    Point c1{(a.x + m.x) / 2, levelWith(a.y, m.y, (a.y + m.y) / 2)};
    path.addQuadCurve(m, c1);
    Point c2{(m.x + b.x) / 2, levelWith(b.y, m.y, (b.y + m.y) / 2)};
    path.addQuadCurve(b, c2);
}

// Needs at least one value. The callers return early for fewer than two, and must do so before
// this call, because value_or evaluates its argument even when an offset is given.
double smallest(const std::vector<double>& points) {
    return *std::min_element(points.begin(), points.end());
}

std::vector<Point> placed(const std::vector<double>& points, Point step, double offset,
                          const std::vector<double>& xs) {
    // Positions of any other count are ignored as a whole and the values are spaced evenly. Values
    // 4, 6, 5 with offset 4 and step (10, 2) become (0, 0), (10, 4), (20, 2).
    const bool byX = xs.size() == points.size();
    std::vector<Point> out;
    out.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        out.push_back({byX ? xs[i] : static_cast<double>(i) * step.x, (points[i] - offset) * step.y});
    return out;
}

// Adds only the segments, so the caller has to bring the path to the first point beforehand.
void addCurve(Path& path, const std::vector<Point>& p) {
    for (std::size_t i = 1; i < p.size(); ++i)
        addSmoothSegment(path, p[i - 1], p[i]);
}

} // namespace

Path PathQuadCurve::quadCurvedPath(const std::vector<double>& points, Point step,
                                   std::optional<double> globalOffset, const std::vector<double>& xs) {
    Path path;
    if (points.size() < 2) return path;
    auto p = placed(points, step, globalOffset.value_or(smallest(points)), xs);
    path.move(p[0]);
    addCurve(path, p);
    return path;
}

Path PathQuadCurve::linePath(const std::vector<double>& points, Point step, const std::vector<double>& xs) {
    Path path;
    if (points.size() < 2) return path;
    path.addLines(placed(points, step, smallest(points), xs));
    return path;
}

Path PathQuadCurve::quadClosedCurvedPath(const std::vector<double>& points, Point step,
                                         std::optional<double> globalOffset, const std::vector<double>& xs) {
    Path path;
    if (points.size() < 2) return path;
    auto p = placed(points, step, globalOffset.value_or(smallest(points)), xs);
    path.move({0, 0});
    path.addLine(p[0]);
    addCurve(path, p);
    // The base line is y = 0, the height of a value equal to the offset. With a global offset
    // below the smallest value, the whole curve therefore stands above it.
    path.addLine({p.back().x, 0});
    path.closeSubpath();
    return path;
}

Path PathQuadCurve::closedLinePath(const std::vector<double>& points, Point step,
                                   const std::vector<double>& xs) {
    Path path;
    if (points.size() < 2) return path;
    path.move({0, 0});
    const auto p = placed(points, step, smallest(points), xs);
    for (Point q : p)
        path.addLine(q);
    path.addLine({p.back().x, 0});
    path.closeSubpath();
    return path;
}

// Here the end comes before the control point, while quadAt takes the control first. All are plain
// points, so the compiler would not notice a swap.
double PathQuadCurve::quadCurveLength(Point s, Point p, Point c) {
    return chordLength([&](double t) { return quadAt(s, c, p, t); });
}

double PathQuadCurve::cubicCurveLength(Point s, Point p, Point c1, Point c2) {
    return chordLength([&](double t) { return cubicAt(s, c1, c2, p, t); });
}

double PathQuadCurve::quadCurveLengthToX(Point s, Point p, Point c, double x) {
    return chordLengthToX([&](double t) { return quadAt(s, c, p, t); }, x);
}

double PathQuadCurve::cubicCurveLengthToX(Point s, Point p, Point c1, Point c2, double x) {
    return chordLengthToX([&](double t) { return cubicAt(s, c1, c2, p, t); }, x);
}

double PathQuadCurve::length(const Path& path) {
    // Without closes this is the length the path keeps: the same chords, added in the same order.
    const auto& elements = path.elements();
    if (std::none_of(elements.begin(), elements.end(),
                     [](const Path::Element& e) { return e.kind == Kind::closeSubpath; }))
        return path.length();
    double total = 0;
    Point current{0, 0}, start{0, 0};
    bool hasStart = false;
    for (const auto& e : path.elements()) {
        switch (e.kind) {
        case Kind::move:
            if (!hasStart) start = e.to, hasStart = true;
            break;
        case Kind::line:
            total += distance(current, e.to);
            break;
        case Kind::quadCurve:
            total += quadCurveLength(current, e.to, e.control1);
            break;
        case Kind::curve:
            total += cubicCurveLength(current, e.to, e.control1, e.control2);
            break;
        case Kind::closeSubpath:
            if (hasStart) {
                // Closing adds the straight way back to the start: lines (0, 0), (3, 0), (3, 4)
                // and a close measure 3 + 4 + 5 = 12.
                total += distance(current, start);
                current = start;
            }
            hasStart = false;
            // Skips the update below the switch, which would replace the position just set with
            // the close element's own `to`.
            continue;
        }
        current = e.to;
    }
    return total;
}

double PathQuadCurve::lengthToX(const Path& path, double x) {
    // The subpath's start is kept only by the length itself; measuring up to x needs none. Whole
    // elements before x count with the lengths the path keeps.
    const auto& elements = path.elements();
    double total = 0;
    Point current{0, 0};
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto& e = elements[i];
        if (e.kind == Kind::closeSubpath) foundation::fatalError("Can't include closeSubpath");
        // An element that ends beyond x is the last one measured, and only in part. For lines from
        // 0 to 10 and on to 20 along the base, x = 15 gives 10 + 5.
        bool past = e.to.x > x;
        switch (e.kind) {
        case Kind::move:
            // A jump to the right of x draws nothing on the way, so the length so far is the
            // answer; for an x left of the first point that is 0.
            if (past) return total;
            break;
        case Kind::line:
            if (past) return total + distance(current, onLineAtX(current, e.to, x));
            break;
        case Kind::quadCurve:
            if (past) return total + quadCurveLengthToX(current, e.to, e.control1, x);
            break;
        case Kind::curve:
            if (past) return total + cubicCurveLengthToX(current, e.to, e.control1, e.control2, x);
            break;
        case Kind::closeSubpath:
            break;
        }
        // Relies on the path keeping one length for each element, in the same order as the
        // elements.
        total += path.elementLengths()[i];
        current = e.to;
    }
    return total;
}

std::optional<Point> PathQuadCurve::pointToX(const Path& path, double x) {
    double total = length(path);
    double reached = lengthToX(path, x);
    // Written as a negated comparison so that a NaN total is turned away along with zero.
    if (!(total > 0)) return std::nullopt;
    return pointAtFraction(path, reached / total);
}

std::optional<Point> PathQuadCurve::pointAtFraction(const Path& path, double fraction) {
    // Has to precede the clamp, which lets NaN through because its comparisons are all false.
    if (std::isnan(fraction)) return std::nullopt;
    fraction = std::clamp(fraction, 0.0, 1.0);
    // Near the end the piece is fixed, since fraction + 0.001 would run past the whole length:
    // 0.9995 uses 0.999 to 1, while 0.25 uses 0.249 to 0.251.
    Path piece =
        fraction > 0.999 ? path.trimmedPath(0.999, 1) : path.trimmedPath(fraction - 0.001, fraction + 0.001);
    if (piece.isEmpty()) return std::nullopt;
    return piece.boundingRect().center();
}
