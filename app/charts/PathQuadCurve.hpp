#pragma once
// The chart paths: a series of values turned into an open or closed outline (smooth quadratic
// curves or straight lines), and the point of an outline that belongs to a horizontal position.
// Value i lies at x = i × step.x (or at xs[i] when the caller gives one x per value, so a series
// with gaps can stand by its dates), y = (value − offset) × step.y: y grows with the value, the
// drawing views turn the outline upright themselves.
#include <optional>
#include <vector>

#include "platform/declarative/Path.hpp"

class PathQuadCurve {
  public:
    using Path = declarative::Path;
    using Point = declarative::Point;

    PathQuadCurve() = delete;

    // Through every value, each neighbouring pair joined by two quadratic curves that are level
    // with the values at the data points, so the curve never overshoots a segment's ends. The
    // offset is the given one or the smallest value. Empty with fewer than two values.
    static Path quadCurvedPath(const std::vector<double>& points, Point step,
                               std::optional<double> globalOffset = std::nullopt,
                               const std::vector<double>& xs = {});
    // A polyline through the values, measured from the smallest. Empty with fewer than two.
    static Path linePath(const std::vector<double>& points, Point step, const std::vector<double>& xs = {});
    // The curve closed down to the base line: from (0, 0) up to the first value, along the
    // curve, down to (last x, 0), closed.
    static Path quadClosedCurvedPath(const std::vector<double>& points, Point step,
                                     std::optional<double> globalOffset = std::nullopt,
                                     const std::vector<double>& xs = {});
    // The polyline closed down to the base line the same way.
    static Path closedLinePath(const std::vector<double>& points, Point step,
                               const std::vector<double>& xs = {});

    // Arc length, each curve measured along 100 chords.
    static double length(const Path& path);
    // The length the path has covered when it reaches x (elements that end exactly at x count
    // whole). Stops the program on a close element: only open paths may be measured so.
    static double lengthToX(const Path& path, double x);
    // The point of an open path at the length it has reached at x; none for a path without length.
    static std::optional<Point> pointToX(const Path& path, double x);
    // The centre of the piece 0.002 long around a fraction of the length (0.999 to 1 near the
    // end); none for a path without length.
    static std::optional<Point> pointAtFraction(const Path& path, double fraction);

    static double quadCurveLength(Point start, Point end, Point control);
    static double cubicCurveLength(Point start, Point end, Point control1, Point control2);
    static double quadCurveLengthToX(Point start, Point end, Point control, double x);
    static double cubicCurveLengthToX(Point start, Point end, Point control1, Point control2, double x);
};
