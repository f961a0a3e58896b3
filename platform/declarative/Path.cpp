/*
 * Keeps a path as a list of elements and derives its length, bounds, trimmed parts and transformed
 * copies from it. Shapes are broken down into moves, lines, curves and closes, which are appended
 * through push, so that cached lengths are dropped when the path changes. For geometry,
 * forEachSegment turns the list into segments that know their own start point. Lengths are sums of
 * short chords, worked out at the first request and shared by copies. Trimming uses them to find
 * the pieces it must cut, and measures only those again.
 */
#include "platform/declarative/Path.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace declarative {
namespace {

// Sets both the precision of curve lengths and the size of the fixed buffers below.
constexpr int kChords = 100;

// The curve parameters of the chord ends, k / kChords, worked out once: a division per chord
// shares the divider with the square roots.
const std::array<double, kChords + 1>& chordParameters() {
    // Initialising a local static is thread-safe, so paths may be measured on several threads at
    // once.
    static const auto table = [] {
        std::array<double, kChords + 1> t{};
        for (int k = 0; k <= kChords; ++k)
            t[k] = static_cast<double>(k) / kChords;
        return t;
    }();
    return table;
}

// The square roots of `count` values in place, two at a time where the processor can.
void squareRoots(double* values, int count) {
    int k = 0;
#if defined(__SSE2__)
    for (; k + 2 <= count; k += 2)
        _mm_storeu_pd(values + k, _mm_sqrt_pd(_mm_loadu_pd(values + k)));
#endif
    // Finishes what the pairs left over: the last value of an odd count, or the single chord of a
    // line.
    for (; k < count; ++k)
        values[k] = std::sqrt(values[k]);
}

Point lerp(Point a, Point b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// One drawn piece of a path: a line (also a close), a quadratic or a cubic curve from p[0]; its
// points are p[0...degree].
struct Segment {
    int degree = 1;
    std::array<Point, 4> p;
    bool closes = false;
    // True for the first piece after a move or a close; trimming must not join it to the piece
    // before.
    bool startsSubpath = false;
    std::vector<double> cumulative; // lengths at the chord ends, from 0

    Point at(double t) const {
        double u = 1 - t;
        switch (degree) {
        case 2:
            return {u * u * p[0].x + 2 * t * u * p[1].x + t * t * p[2].x,
                    u * u * p[0].y + 2 * t * u * p[1].y + t * t * p[2].y};
        case 3:
            return {u * u * u * p[0].x + 3 * t * u * u * p[1].x + 3 * t * t * u * p[2].x + t * t * t * p[3].x,
                    u * u * u * p[0].y + 3 * t * u * u * p[1].y + 3 * t * t * u * p[2].y +
                        t * t * t * p[3].y};
        default:
            return lerp(p[0], p[1], t);
        }
    }
    // Needs measure to have run, as does parameter: both read the last entry of cumulative, which
    // is empty until then.
    double length() const { return cumulative.back(); }
    // The chords' ends, in order; the curve in power form, so each end costs a few multiplies.
    template <typename Visit> void chords(Visit&& visit) const {
        if (degree == 1) return visit(p[1]);
        // c1, c2 and c3 are the factors of t, t squared and t cubed. For a quadratic c3 keeps its
        // default value, so one loop serves both degrees.
        Point c1, c2, c3;
        if (degree == 2) {
            c1 = {2 * (p[1].x - p[0].x), 2 * (p[1].y - p[0].y)};
            c2 = {p[0].x - 2 * p[1].x + p[2].x, p[0].y - 2 * p[1].y + p[2].y};
        } else {
            c1 = {3 * (p[1].x - p[0].x), 3 * (p[1].y - p[0].y)};
            c2 = {3 * (p[0].x - 2 * p[1].x + p[2].x), 3 * (p[0].y - 2 * p[1].y + p[2].y)};
            c3 = {p[3].x - p[0].x + 3 * (p[1].x - p[2].x), p[3].y - p[0].y + 3 * (p[1].y - p[2].y)};
        }
        const auto& parameters = chordParameters();
        for (int k = 1; k < kChords; ++k) {
            const double t = parameters[k];
            visit(Point{p[0].x + t * (c1.x + t * (c2.x + t * c3.x)),
                        p[0].y + t * (c1.y + t * (c2.y + t * c3.y))});
        }
        // The last chord ends exactly at the end point.
        visit(p[degree]);
    }
    // The chords' lengths, in order; a line has one chord. Chord lengths are far from overflow, so
    // no hypot.
    int chordLengths(std::array<double, kChords>& out) const {
        int n = 0;
        Point last = p[0];
        // Squared lengths are gathered first, so that the roots can be taken together in one pass.
        chords([&](Point next) {
            const double dx = next.x - last.x, dy = next.y - last.y;
            out[n++] = dx * dx + dy * dy;
            last = next;
        });
        squareRoots(out.data(), n);
        return n;
    }
    // The same length as `measure` finds, the chords' ends not kept.
    double chordLength() const {
        std::array<double, kChords> lengths;
        const int n = chordLengths(lengths);
        double total = 0.0;
        // Adds in the same order as measure, so both reach the same total. Trimming relies on it:
        // it compares these lengths with ones taken from a measured segment.
        for (int k = 0; k < n; ++k)
            total = total + lengths[k];
        return total;
    }
    void measure() {
        std::array<double, kChords> lengths;
        const int n = chordLengths(lengths);
        cumulative.clear();
        // One entry more than there are chords, because the list starts with 0.
        cumulative.reserve(n + 1);
        cumulative.push_back(0.0);
        for (int k = 0; k < n; ++k)
            cumulative.push_back(cumulative.back() + lengths[k]);
    }
    // The curve parameter at a length along the segment (straight between chord ends).
    double parameter(double length) const {
        // Finds the chord that holds the length and interpolates within it. With ends at 0, 2 and
        // 6, a length of 3 lies a quarter into the second of two chords, so the result is (1 +
        // 0.25) / 2 = 0.625.
        int n = static_cast<int>(cumulative.size()) - 1;
        if (length <= 0) return 0;
        if (length >= cumulative.back()) return 1;
        // The two checks above ensure that an entry greater than the length exists, so k + 1 stays
        // in range.
        auto it = std::upper_bound(cumulative.begin(), cumulative.end(), length);
        int k = static_cast<int>(it - cumulative.begin()) - 1;
        double span = cumulative[k + 1] - cumulative[k];
        double within = span > 0 ? (length - cumulative[k]) / span : 0;
        return (k + within) / n;
    }
    // The part between two parameters, split exactly (de Casteljau).
    std::array<Point, 4> piece(double t0, double t1) const {
        // Cuts a curve at t and returns the control points of one side. The intermediate points of
        // the repeated interpolation are the new handles, and m is the point on the curve where
        // the sides meet.
        auto split = [this](const std::array<Point, 4>& q, double t, bool keepLeft) {
            std::array<Point, 4> out = q;
            if (degree == 1) {
                Point m = lerp(q[0], q[1], t);
                return keepLeft ? std::array<Point, 4>{q[0], m} : std::array<Point, 4>{m, q[1]};
            }
            if (degree == 2) {
                Point a = lerp(q[0], q[1], t), b = lerp(q[1], q[2], t), m = lerp(a, b, t);
                return keepLeft ? std::array<Point, 4>{q[0], a, m} : std::array<Point, 4>{m, b, q[2]};
            }
            Point a = lerp(q[0], q[1], t), b = lerp(q[1], q[2], t), c = lerp(q[2], q[3], t);
            Point d = lerp(a, b, t), e = lerp(b, c, t), m = lerp(d, e, t);
            out = keepLeft ? std::array<Point, 4>{q[0], a, d, m} : std::array<Point, 4>{m, e, c, q[3]};
            return out;
        };
        std::array<Point, 4> left = t1 < 1 ? split(p, t1, true) : p;
        if (t0 <= 0) return left;
        // The left part has a parameter range of its own, so t0 must be rescaled to it. For the
        // part from 0.25 to 0.5, the first cut keeps the half up to 0.5 and the second cuts that
        // half at 0.25 / 0.5 = 0.5.
        return split(left, t1 > 0 ? t0 / t1 : 0, false);
    }
};

// Visits the drawn pieces of a path in order, not yet measured, one at a time (a long curve's
// pieces would fill a buffer fresh from the system at every walk).
template <typename Visit> void forEachSegment(const std::vector<Path::Element>& elements, Visit&& visit) {
    Point current, start;
    bool newSubpath = true;
    for (const auto& e : elements) {
        Segment s;
        s.p[0] = current;
        switch (e.kind) {
        case Path::ElementKind::move:
            // A move draws nothing and yields no piece; it only sets where the next one starts and
            // where a close returns to.
            current = start = e.to;
            newSubpath = true;
            continue;
        case Path::ElementKind::line:
            s.p[1] = e.to;
            break;
        case Path::ElementKind::quadCurve:
            s.degree = 2;
            s.p[1] = e.control1, s.p[2] = e.to;
            break;
        case Path::ElementKind::curve:
            s.degree = 3;
            s.p[1] = e.control1, s.p[2] = e.control2, s.p[3] = e.to;
            break;
        case Path::ElementKind::closeSubpath:
            // A close is treated as a line back to the start of the subpath, so it has a length
            // and can be trimmed like one.
            s.p[1] = start;
            s.closes = true;
            break;
        }
        s.startsSubpath = newSubpath;
        // Whatever is drawn after a close belongs to a new subpath, even without a move in
        // between.
        newSubpath = s.closes;
        current = s.p[s.degree];
        visit(s);
    }
}

// Parameters in (0, 1) where one coordinate of a curve turns.
void extremes(const Segment& s, double Point::*axis, std::vector<double>& ts) {
    auto c = [&](int i) { return s.p[i].*axis; };
    auto keep = [&](double t) {
        // The ends are left out because the bounding box includes them anyway.
        if (t > 0 && t < 1) ts.push_back(t);
    };
    if (s.degree == 2) {
        double d = c(0) - 2 * c(1) + c(2);
        // Setting the derivative to zero gives this quotient. Coordinates 0, 10, 0 give d = -20
        // and t = -10 / -20 = 0.5. When d is 0 the coordinate changes at a constant rate and has
        // no turn.
        if (d != 0) keep((c(0) - c(1)) / d);
    } else if (s.degree == 3) {
        // Derivative / 3: a t^2 + b t + k
        double a = -c(0) + 3 * c(1) - 3 * c(2) + c(3);
        double b = 2 * (c(0) - 2 * c(1) + c(2));
        double k = c(1) - c(0);
        // With a close to zero the derivative is practically a straight line, and dividing by 2a
        // would blow up; the linear equation is solved instead.
        if (std::abs(a) < 1e-12) {
            if (b != 0) keep(-k / b);
        } else {
            double disc = b * b - 4 * a * k;
            // A negative discriminant means that the coordinate does not turn at all.
            if (disc >= 0) {
                double r = std::sqrt(disc);
                keep((-b + r) / (2 * a));
                keep((-b - r) / (2 * a));
            }
        }
    }
}

} // namespace

struct Path::Measure {
    std::once_flag once;
    std::vector<double> segmentLengths; // one per drawn piece (every element but moves)
    // One entry per element, moves included with 0, so it can be indexed like the element list.
    std::vector<double> elementLengths;
    double total = 0;
    // Set once made; read by the path's sole owner when it edits.
    std::atomic<bool> made = false;
};

const Path::Measure& Path::measure() const {
    // A path that holds no measure shares this empty one, with total 0 and no lengths.
    static Measure none;
    if (!measure_) return none;
    Measure& m = *measure_;
    // Copies of a path may ask from different threads; one of them fills the shared measure while
    // the others wait.
    std::call_once(m.once, [&] {
        // Only the lengths are kept: a trim measures again the one or two pieces it cuts.
        m.segmentLengths.reserve(elements_.size());
        m.elementLengths.reserve(elements_.size());
        forEachSegment(elements_, [&](const Segment& piece) {
            const double length = piece.chordLength();
            m.segmentLengths.push_back(length);
            m.total += length;
        });
        auto length = m.segmentLengths.begin();
        // The walk yields one piece for each element that is not a move, so this iterator stays in
        // step. A move, a line of 3 and a close of 3 give 0, 3, 3.
        for (const auto& e : elements_)
            m.elementLengths.push_back(e.kind == ElementKind::move ? 0 : *length++);
        // Set last, after the lengths are complete; it pairs with the acquiring read in edited.
        m.made.store(true, std::memory_order_release);
    });
    return m;
}

// Must run before the elements change. A measure that is unshared and not yet made is kept, so
// adding many elements in a row allocates only once.
void Path::edited() {
    // Copies share a measure; one that is shared or made belongs to the path as it was.
    if (!measure_ || measure_.use_count() != 1 || measure_->made.load(std::memory_order_acquire))
        measure_ = std::make_shared<Measure>();
}

// Leaves subpathStart_ alone, so a caller that pushes a move must update it too.
void Path::push(const Element& element) {
    edited();
    elements_.push_back(element);
}

Path::Path(const Rect& rect) {
    addRect(rect);
}

Path Path::ellipse(const Rect& rect) {
    Path p;
    p.addEllipse(rect);
    return p;
}

Path Path::roundedRect(const Rect& rect, double cornerRadius, RoundedCornerStyle style) {
    Path p;
    p.addRoundedRect(rect, cornerRadius, style);
    return p;
}

// Makes sure there is a current point to draw from. After a close it opens a new subpath where the
// closed one began; an empty path starts at the default point.
Point Path::startOfDrawing() {
    if (elements_.empty() || elements_.back().kind == ElementKind::closeSubpath) {
        Point at = elements_.empty() ? Point{} : subpathStart_;
        move(at);
    }
    return *currentPoint();
}

void Path::move(Point to) {
    push({ElementKind::move, to, {}, {}});
    subpathStart_ = to;
}

void Path::addLine(Point to) {
    // A line on an empty path only sets the starting point, whereas a curve there starts from the
    // default point.
    if (elements_.empty()) return move(to);
    startOfDrawing();
    push({ElementKind::line, to, {}, {}});
}

void Path::addLines(const std::vector<Point>& points) {
    for (std::size_t i = 0; i < points.size(); ++i)
        i == 0 ? move(points[i]) : addLine(points[i]);
}

void Path::addQuadCurve(Point to, Point control) {
    startOfDrawing();
    push({ElementKind::quadCurve, to, control, {}});
}

void Path::addCurve(Point to, Point control1, Point control2) {
    startOfDrawing();
    push({ElementKind::curve, to, control1, control2});
}

void Path::closeSubpath() {
    if (elements_.empty() || elements_.back().kind == ElementKind::closeSubpath) return;
    // The element stores the subpath's start as its target, so the current point after a close is
    // that start.
    push({ElementKind::closeSubpath, subpathStart_, {}, {}});
}

void Path::addRect(const Rect& r) {
    move({r.minX(), r.minY()});
    addLine({r.maxX(), r.minY()});
    addLine({r.maxX(), r.maxY()});
    addLine({r.minX(), r.maxY()});
    closeSubpath();
}

void Path::addEllipse(const Rect& r) {
    // Handle length for a quarter of a unit circle, 4/3 * tan(pi/8), which is also what addArc
    // works out for a quarter turn.
    const double k = 0.5522847498307936;
    double cx = r.midX(), cy = r.midY(), rx = r.width() / 2, ry = r.height() / 2;
    move({cx + rx, cy});
    addCurve({cx, cy + ry}, {cx + rx, cy + k * ry}, {cx + k * rx, cy + ry});
    addCurve({cx - rx, cy}, {cx - k * rx, cy + ry}, {cx - rx, cy + k * ry});
    addCurve({cx, cy - ry}, {cx - rx, cy - k * ry}, {cx - k * rx, cy - ry});
    addCurve({cx + rx, cy}, {cx + k * rx, cy - ry}, {cx + rx, cy - k * ry});
    closeSubpath();
}

void Path::addRoundedRect(const Rect& r, double cornerRadius, RoundedCornerStyle style) {
    // Two corners share each side, so neither may take more than half of the shorter one: a radius
    // of 50 in a 100 by 40 rectangle becomes 20.
    double limit = std::min(r.width(), r.height()) / 2;
    double radius = std::clamp(cornerRadius, 0.0, limit);
    if (radius <= 0) return addRect(r);
    // The continuous style reaches further along the edges and bends more gently near them; its
    // corner is drawn as one cubic whose handles sit 1.28 radii from the corner's end points.
    double reach = style == RoundedCornerStyle::continuous ? std::min(radius * 1.28, limit) : radius;
    // In a 100 by 100 rectangle a radius of 10 gives the continuous style a reach of 12.8 and
    // handles of 8.192, against 10 and about 5.52 for the circular one.
    double handle = style == RoundedCornerStyle::continuous ? reach * 0.64 : radius * 0.5522847498307936;
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    move({x0 + reach, y0});
    addLine({x1 - reach, y0});
    addCurve({x1, y0 + reach}, {x1 - reach + handle, y0}, {x1, y0 + reach - handle});
    addLine({x1, y1 - reach});
    addCurve({x1 - reach, y1}, {x1, y1 - reach + handle}, {x1 - reach + handle, y1});
    addLine({x0 + reach, y1});
    addCurve({x0, y1 - reach}, {x0 + reach - handle, y1}, {x0, y1 - reach + handle});
    addLine({x0, y0 + reach});
    addCurve({x0 + reach, y0}, {x0, y0 + reach - handle}, {x0 + reach - handle, y0});
    closeSubpath();
}

void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise,
                  const AffineTransform& t) {
    const double turn = 2 * M_PI;
    double sweep = endAngle - startAngle;
    // Brings the sweep to the sign of the direction and to one turn at most. From 0 to -pi/2 with
    // clockwise false, the sweep becomes 3pi/2; from 0 to pi/2 with clockwise true, it becomes
    // -3pi/2.
    if (!clockwise) {
        if (sweep < 0) sweep = std::fmod(sweep, turn) + turn;
        sweep = std::min(sweep, turn);
    } else {
        if (sweep > 0) sweep = std::fmod(sweep, turn) - turn;
        sweep = std::max(sweep, -turn);
    }
    auto on = [&](double a) {
        return t.apply(Point{center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    };
    Point start = on(startAngle);
    // An open subpath is joined to the arc by a line; otherwise the arc starts a subpath of its
    // own.
    if (elements_.empty() || elements_.back().kind == ElementKind::closeSubpath)
        move(start);
    else
        addLine(start);
    // Each cubic covers a quarter turn at most, so 3pi/2 takes three. The small subtraction keeps
    // a rounding error from adding a piece, and an empty sweep still gets one.
    int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (M_PI / 2) - 1e-9)));
    double step = sweep / pieces;
    // Takes the sign of the step, so the handles point the right way in both directions.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        double a0 = startAngle + i * step, a1 = a0 + step;
        Point c1{center.x + radius * (std::cos(a0) - k * std::sin(a0)),
                 center.y + radius * (std::sin(a0) + k * std::cos(a0))};
        Point c2{center.x + radius * (std::cos(a1) + k * std::sin(a1)),
                 center.y + radius * (std::sin(a1) - k * std::cos(a1))};
        // Transforming the control points of a cubic gives the same curve as transforming all its
        // points, so the arc can be built on the plain circle first.
        push({ElementKind::curve, on(a1), t.apply(c1), t.apply(c2)});
    }
}

void Path::addPath(const Path& path, const AffineTransform& transform) {
    // The loop runs over a transformed copy, so a path can be added to itself without reading the
    // list it is growing. The reference to the temporary's member keeps the copy alive until the
    // loop ends.
    for (const auto& e : path.applying(transform).elements_) {
        push(e);
        // push does not record the start, and without it a later close would return to the old
        // subpath.
        if (e.kind == ElementKind::move) subpathStart_ = e.to;
    }
}

void Path::forEach(const std::function<void(const Element&)>& body) const {
    for (const auto& e : elements_)
        body(e);
}

std::optional<Point> Path::currentPoint() const {
    if (elements_.empty()) return std::nullopt;
    return elements_.back().to;
}

Rect Path::boundingRect() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto include = [&](Point p) {
        if (!any) {
            x0 = x1 = p.x, y0 = y1 = p.y, any = true;
            return;
        }
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    };
    // Moves count even when nothing is drawn from them.
    for (const auto& e : elements_)
        if (e.kind == ElementKind::move) include(e.to);
    std::vector<double> ts;
    forEachSegment(elements_, [&](const Segment& s) {
        include(s.p[0]);
        include(s.p[s.degree]);
        ts.clear();
        extremes(s, &Point::x, ts);
        extremes(s, &Point::y, ts);
        // Only points on the curve count, not its handles. A quadratic from 0, 0 to 10, 0 with its
        // control at 5, 10 turns at t = 0.5, where y is 5, so the box is 5 high.
        for (double t : ts)
            include(s.at(t));
    });
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

double Path::length() const {
    return measure().total;
}

const std::vector<double>& Path::elementLengths() const {
    return measure().elementLengths;
}

Path Path::trimmedPath(double from, double to) const {
    from = std::clamp(from, 0.0, 1.0), to = std::clamp(to, 0.0, 1.0);
    if (from >= to) return {};
    if (from == 0 && to == 1) return *this;
    const Measure& m = measure();
    const double total = m.total;
    // Written this way round so that a total that is not a number also ends here.
    if (!(total > 0)) return {};
    double a = from * total, b = to * total, offset = 0;
    Path out;
    bool connected = false, wholeSubpath = false;
    std::size_t i = 0;
    // offset is the length before the current piece; lo and hi are the wanted range within it.
    // With pieces of 10 and 30 and a trim from 0.5 to 1, a is 20 and b is 40: the first piece gets
    // lo 20 and hi 10 and is skipped, the second is kept from 10 to 30.
    forEachSegment(elements_, [&](Segment& s) {
        double length = m.segmentLengths[i++], lo = std::max(a, offset) - offset,
               hi = std::min(b, offset + length) - offset;
        offset += length;
        if (s.startsSubpath) connected = false;
        if (!(hi > lo)) {
            connected = false;
            return;
        }
        bool whole = lo == 0 && hi == length;
        // Finding a parameter needs the chord ends, which the walk has not filled in; a whole
        // piece does without them.
        if (!whole) s.measure();
        double t0 = whole ? 0 : s.parameter(lo), t1 = whole ? 1 : s.parameter(hi);
        auto q = s.piece(t0, t1);
        // A move is needed only where the output breaks off: at the first kept piece, after a
        // skipped one and at a new subpath.
        if (!connected) {
            out.move(q[0]);
            wholeSubpath = s.startsSubpath && lo == 0;
        }
        // A close is kept only when its subpath was kept in full from its start. Otherwise it
        // would return to the trimmed start, so it becomes a plain line to the old one.
        if (s.closes && whole && wholeSubpath) {
            out.closeSubpath();
        } else if (s.degree == 1) {
            out.push({ElementKind::line, q[1], {}, {}});
        } else if (s.degree == 2) {
            out.push({ElementKind::quadCurve, q[2], q[1], {}});
        } else {
            out.push({ElementKind::curve, q[3], q[1], q[2]});
        }
        // The next piece can continue without a move only if this one was kept to its end.
        connected = hi == length;
        if (!whole) wholeSubpath = false;
    });
    return out;
}

Path Path::applying(const AffineTransform& t) const {
    Path out = *this;
    // The copy still shares its measure with this path, and a transform may change the lengths, so
    // it gets a fresh one before its points move.
    out.edited();
    for (auto& e : out.elements_) {
        e.to = t.apply(e.to);
        e.control1 = t.apply(e.control1);
        e.control2 = t.apply(e.control2);
    }
    out.subpathStart_ = t.apply(subpathStart_);
    return out;
}

graphics::Path Path::graphicsPath() const {
    graphics::Path p;
    for (const auto& e : elements_) {
        switch (e.kind) {
        case ElementKind::move:
            p.moveTo(e.to);
            break;
        case ElementKind::line:
            p.lineTo(e.to);
            break;
        case ElementKind::quadCurve:
            p.quadCurveTo(e.to, e.control1);
            break;
        case ElementKind::curve:
            p.curveTo(e.to, e.control1, e.control2);
            break;
        case ElementKind::closeSubpath:
            p.close();
            break;
        }
    }
    return p;
}

} // namespace declarative
