/*
 * Checks PathQuadCurve's builders and measuring functions against values worked out independently.
 * The builder tests share one five-value series and step, and compare path elements with the
 * points placed() computes for the same indexes. The measuring tests mostly run on paths from
 * those builders, so a builder fault can show up in them too. They go from whole lengths to the
 * length and point reached at an x position, and then to points at a fraction of the length,
 * including paths that have no length or are closed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/charts/PathQuadCurve.hpp"
#include "platform/testing/Testing.hpp"

using declarative::Path;
using declarative::Point;
using Kind = Path::ElementKind;

namespace {

// A rise, a fall, a level stretch and a steeper rise, with the smallest value first. With the step
// below, the points are (0, 0), (10, 12), (20, 4), (30, 4) and (40, 24).
const std::vector<double> series{2, 5, 3, 3, 8};
const Point step{10, 4};

// The series' points as the builders place them (offset = smallest value).
Point placed(std::size_t i, double offset = 2) {
    return {static_cast<double>(i) * step.x, (series[i] - offset) * step.y};
}

} // namespace

TEST(PathQuadCurve, CurvesPassThroughPointsAndMidpointsLevelAtTheValues) {
    Path p = PathQuadCurve::quadCurvedPath(series, step);
    const auto& e = p.elements();
    // One move plus two curves for each pair of neighbours: 1 + 2 * 4 = 9. Asserted because the
    // loop below indexes up to e[8].
    ASSERT_EQ(e.size(), 1 + 2 * (series.size() - 1));
    EXPECT_EQ(e[0].kind, Kind::move);
    EXPECT_EQ(e[0].to, placed(0));
    for (std::size_t i = 1; i < series.size(); ++i) {
        const auto& first = e[2 * i - 1];
        const auto& second = e[2 * i];
        // For i = 1, a is (0, 0), b is (10, 12) and m is (5, 6), so the controls belong at (2.5,
        // 0) and (7.5, 12). A control level with its data point makes the curve horizontal there,
        // so neighbouring segments join without a kink.
        Point a = placed(i - 1), b = placed(i), m{(a.x + b.x) / 2, (a.y + b.y) / 2};
        EXPECT_EQ(first.kind, Kind::quadCurve);
        EXPECT_EQ(first.to, m);
        EXPECT_DOUBLE_EQ(first.control1.x, (a.x + m.x) / 2);
        EXPECT_NEAR(first.control1.y, a.y, 1e-12); // level with the previous point
        EXPECT_EQ(second.to, b);
        EXPECT_DOUBLE_EQ(second.control1.x, (m.x + b.x) / 2);
        EXPECT_NEAR(second.control1.y, b.y, 1e-12); // level with the next point
    }
    // The curve never leaves the band of a segment's two ends.
    Path piece = p.trimmedPath(0.1, 0.3);
    declarative::Rect band = piece.boundingRect();
    EXPECT_GE(band.minY(), -1e-9);
    EXPECT_LE(band.maxY(), placed(1).y + 1e-9);
}

TEST(PathQuadCurve, OffsetsAndTheStraightAndClosedForms) {
    // A given offset replaces the smallest value; points below it go under the base line.
    Path offset = PathQuadCurve::quadCurvedPath(series, step, 4);
    // The first value is 2, so its height is (2 - 4) * 4 = -8.
    EXPECT_EQ(offset.elements()[0].to, (Point{0, -8}));
    // Equal values give a flat curve: every control point at the same height.
    Path flat = PathQuadCurve::quadCurvedPath({3, 3}, step);
    // The opening move is included, so its unused control1 must be at height 0 as well.
    for (const auto& el : flat.elements()) {
        EXPECT_EQ(el.to.y, 0);
        EXPECT_EQ(el.control1.y, 0);
    }

    Path line = PathQuadCurve::linePath(series, step);
    ASSERT_EQ(line.elements().size(), series.size());
    for (std::size_t i = 0; i < series.size(); ++i)
        EXPECT_EQ(line.elements()[i].to, placed(i));

    Path closed = PathQuadCurve::quadClosedCurvedPath(series, step);
    const auto& c = closed.elements();
    // The outline starts on the base line under the first point and goes up to it. Here the first
    // value is also the smallest, so that line has no length but still counts as an element.
    EXPECT_EQ(c.front().to, (Point{0, 0}));
    EXPECT_EQ(c[1].kind, Kind::line);
    EXPECT_EQ(c[1].to, placed(0));
    EXPECT_EQ(c[c.size() - 2].to, (Point{40, 0}));
    EXPECT_EQ(c.back().kind, Kind::closeSubpath);

    Path closedLine = PathQuadCurve::closedLinePath(series, step);
    const auto& l = closedLine.elements();
    // The move on the base line, five lines to the points, the drop to the base line and the close
    // make 8.
    ASSERT_EQ(l.size(), 1 + series.size() + 2);
    EXPECT_EQ(l.front().to, (Point{0, 0}));
    EXPECT_EQ(l[l.size() - 2].to, (Point{40, 0}));

    // A line needs two points, so no values or a single one must give an empty path, not a lone
    // move.
    for (const std::vector<double>& few : {std::vector<double>{}, std::vector<double>{7}}) {
        EXPECT_TRUE(PathQuadCurve::quadCurvedPath(few, step).isEmpty());
        EXPECT_TRUE(PathQuadCurve::linePath(few, step).isEmpty());
        EXPECT_TRUE(PathQuadCurve::quadClosedCurvedPath(few, step).isEmpty());
        EXPECT_TRUE(PathQuadCurve::closedLinePath(few, step).isEmpty());
    }
}

TEST(PathQuadCurve, LengthsOfLinesAreExactAndOfCurvesCloseToAFineMeasure) {
    Path line;
    line.addLines({{0, 0}, {3, 4}, {3, 10}});
    // The two segments measure 5 and 6.
    EXPECT_DOUBLE_EQ(PathQuadCurve::length(line), 11);

    // The reference length is the sum of 100000 short chords along the curve, worked out from the
    // quadratic formula.
    Point s{0, 0}, c{50, 80}, e{100, 0};
    double fine = 0;
    Point last = s;
    for (int k = 1; k <= 100000; ++k) {
        double t = k / 100000.0, u = 1 - t;
        Point q{u * u * s.x + 2 * t * u * c.x + t * t * e.x, u * u * s.y + 2 * t * u * c.y + t * t * e.y};
        fine += std::hypot(q.x - last.x, q.y - last.y);
        last = q;
    }
    // The end point is passed before the control point, here and in cubicCurveLength.
    EXPECT_NEAR(PathQuadCurve::quadCurveLength(s, e, c), fine, 1e-3 * fine);
    // A cubic written as the same curve measures the same.
    Point c1{s.x + 2.0 / 3 * (c.x - s.x), s.y + 2.0 / 3 * (c.y - s.y)},
        c2{e.x + 2.0 / 3 * (c.x - e.x), e.y + 2.0 / 3 * (c.y - e.y)};
    EXPECT_NEAR(PathQuadCurve::cubicCurveLength(s, e, c1, c2), PathQuadCurve::quadCurveLength(s, e, c), 1e-9);

    // A close counts back to the first move's point.
    Path triangle;
    triangle.addLines({{0, 0}, {3, 0}, {3, 4}});
    triangle.closeSubpath();
    // The sides are 3 and 4, and the close adds the 5 back to the start.
    EXPECT_DOUBLE_EQ(PathQuadCurve::length(triangle), 12);
}

TEST(PathQuadCurve, PointToXFindsTheLinesPointForAPosition) {
    Path p = PathQuadCurve::quadCurvedPath(series, step);
    double total = PathQuadCurve::length(p);
    struct Case {
        double x;
        Point expected;
        double reached;
    };
    // Positions left of the path give its start and positions right of it give its end. A reached
    // of -1 skips the length check for that case, which is made separately below.
    for (const auto& c : std::vector<Case>{{-5, placed(0), 0},
                                           {0, placed(0), 0},
                                           {40, placed(4), total},
                                           {55, placed(4), total},
                                           {20, placed(2), -1}}) {
        auto at = PathQuadCurve::pointToX(p, c.x);
        ASSERT_TRUE(at) << c.x;
        // The looser tolerance leaves room for pointToX landing slightly off the exact point,
        // while the length below must match closely.
        EXPECT_NEAR(at->x, c.expected.x, 0.2) << c.x;
        EXPECT_NEAR(at->y, c.expected.y, 0.2) << c.x;
        if (c.reached >= 0) {
            EXPECT_NEAR(PathQuadCurve::lengthToX(p, c.x), c.reached, 1e-9) << c.x;
        }
    }
    // On a data point every element up to it counts whole.
    double upTo2 = PathQuadCurve::length(PathQuadCurve::quadCurvedPath({2, 5, 3}, step));
    // The shorter series has the same smallest value, 2, so its curves coincide with the first two
    // segments of p. Without that the lengths could not be compared.
    EXPECT_DOUBLE_EQ(PathQuadCurve::lengthToX(p, 20), upTo2);
    // Straight lines interpolate.
    Path line = PathQuadCurve::linePath({0, 10}, {10, 1});
    // The line runs from (0, 0) to (10, 10), so at x = 5 it has reached (5, 5).
    EXPECT_NEAR(PathQuadCurve::lengthToX(line, 5), std::hypot(5, 5), 1e-12);
}

TEST(PathQuadCurve, PathsWithoutLengthGiveNoPoint) {
    EXPECT_FALSE(PathQuadCurve::pointToX(Path(), 3));
    // A flat series with no width: every point in one place.
    Path still = PathQuadCurve::quadCurvedPath({4, 4, 4}, {0, 0});
    // Every element has zero length here, so there is no fraction to take even though x matches.
    EXPECT_FALSE(PathQuadCurve::pointToX(still, 0));
    EXPECT_FALSE(PathQuadCurve::pointAtFraction(still, NAN));
    // A flat series with width lies on the base line.
    auto flat = PathQuadCurve::pointToX(PathQuadCurve::quadCurvedPath({4, 4}, {10, 0}), 5);
    ASSERT_TRUE(flat);
    EXPECT_NEAR(flat->y, 0, 1e-9);
    EXPECT_NEAR(flat->x, 5, 0.05);
}

TEST(PathQuadCurve, PointAtFractionUsesTheLastThousandthAtTheEnd) {
    Path line;
    line.addLines({{0, 0}, {1000, 0}});
    EXPECT_NEAR(PathQuadCurve::pointAtFraction(line, 0.5)->x, 500, 1e-9);
    // The line is 1000 long, so its last thousandth runs from 999 to 1000 and the expected point
    // is the middle of it. Fractions above 1 give the same point, and negative ones the middle of
    // the first thousandth.
    EXPECT_NEAR(PathQuadCurve::pointAtFraction(line, 1)->x, 999.5, 1e-9);
    EXPECT_NEAR(PathQuadCurve::pointAtFraction(line, 7)->x, 999.5, 1e-9);
    EXPECT_NEAR(PathQuadCurve::pointAtFraction(line, -1)->x, 0.5, 1e-9);
}

TEST(PathQuadCurve, MeasuringToAPositionRefusesClosedPaths) {
    varnel_testing::FatalCatcher catcher;
    Path closed = PathQuadCurve::closedLinePath({1, 2}, {10, 10});
    // The position lies right of the whole outline, so measuring runs on until it meets the close,
    // which is expected to stop it.
    EXPECT_THROW(PathQuadCurve::pointToX(closed, 100), varnel_testing::FatalStop);
    // A close beyond the position is never reached.
    EXPECT_NO_THROW(PathQuadCurve::lengthToX(closed, -1));
}
