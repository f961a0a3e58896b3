/*
 * Checks path building, measuring, trimming and conversion on shapes whose results can be worked
 * out by hand. Paths are put together with the public calls, then read back through their
 * elements, current point, bounds or length. Values that come from curves are compared with a
 * tolerance, while straight lines mostly have exact results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/declarative/Path.hpp"

using namespace declarative;

namespace {

// The first point starts the subpath and the others are joined to it by lines.
Path polyline(std::initializer_list<Point> points) {
    Path p;
    p.addLines(points);
    return p;
}

} // namespace

TEST(DeclarativePath, BuildsElementsAndStartsSubpathsImplicitly) {
    Path p;
    // The point given becomes the start of the subpath, and no line is added for it.
    p.addLine({3, 4}); // no current point: a move
    p.addQuadCurve({10, 0}, {6, 8});
    p.closeSubpath();
    p.addLine({1, 1}); // after a close: from the subpath's start
    std::vector<Path::ElementKind> kinds;
    p.forEach([&](const Path::Element& e) { kinds.push_back(e.kind); });
    using K = Path::ElementKind;
    EXPECT_EQ(kinds, (std::vector<K>{K::move, K::quadCurve, K::closeSubpath, K::move, K::line}));
    // The move put in before the line goes back to (3, 4), where the closed subpath began.
    EXPECT_EQ(p.elements()[3].to, (Point{3, 4}));
    EXPECT_EQ(p.currentPoint(), (Point{1, 1}));
    EXPECT_FALSE(Path().currentPoint());
}

TEST(DeclarativePath, BoundingRectFollowsCurvesNotControlPoints) {
    Path quad;
    quad.move({0, 0});
    // At t = 0.5 the height is 2 * 0.5 * 0.5 * 10 = 5, half that of the control point.
    quad.addQuadCurve({10, 0}, {5, 10}); // peaks at y = 5
    Rect q = quad.boundingRect();
    EXPECT_NEAR(q.minY(), 0, 1e-12);
    EXPECT_NEAR(q.maxY(), 5, 1e-12);
    EXPECT_NEAR(q.width(), 10, 1e-12);

    Path cubic;
    cubic.move({0, 0});
    cubic.addCurve({30, 0}, {10, -30}, {20, 30}); // an S: both extremes inside the control hull
    Rect c = cubic.boundingRect();
    // The curve's height is 90t(1 - t)(2t - 1), which reaches about 8.66 either way, well inside
    // the control points at 30.
    EXPECT_GT(c.minY(), -30);
    EXPECT_LT(c.maxY(), 30);
    EXPECT_NEAR(c.minY(), -c.maxY(), 1e-9);
    EXPECT_EQ(Path().boundingRect(), Rect{});
}

TEST(DeclarativePath, LengthOfLinesIsExactAndOfCurvesClose) {
    // The segments are 5 (a 3-4-5 triangle) and 6 long.
    EXPECT_DOUBLE_EQ(polyline({{0, 0}, {3, 4}, {3, 10}}).length(), 11);
    Path square(Rect{0, 0, 2, 3});
    // The perimeter is 2 * (2 + 3) = 10, which is only reached with the closing side.
    EXPECT_DOUBLE_EQ(square.length(), 10); // the close counts
    Path circle = Path::ellipse(Rect{0, 0, 20, 20});
    EXPECT_NEAR(circle.length(), 2 * M_PI * 10, 0.01);
}

TEST(DeclarativePath, TrimmingKeepsTheRightPartOfTheLength) {
    Path line = polyline({{0, 0}, {100, 0}});
    Path middle = line.trimmedPath(0.25, 0.5);
    // The fractions are of the length: 0.25 and 0.5 of 100 are 25 and 50.
    EXPECT_EQ(middle.elements().front().to, (Point{25, 0}));
    EXPECT_EQ(middle.currentPoint(), (Point{50, 0}));

    Path bend = polyline({{0, 0}, {10, 0}, {10, 10}});
    Path around = bend.trimmedPath(0.25, 0.75); // 5 on each side of the corner
    ASSERT_EQ(around.elements().size(), 3u);
    EXPECT_EQ(around.elements()[1].to, (Point{10, 0}));
    EXPECT_EQ(around.elements()[2].to, (Point{10, 5}));

    Path curve;
    curve.move({0, 0});
    curve.addQuadCurve({20, 0}, {10, 20});
    Path half = curve.trimmedPath(0, 0.5); // the curve is symmetric: it ends at its peak
    // The curve runs level at its peak, so a small error in the cut shows in x far more than in y.
    EXPECT_NEAR(half.currentPoint()->x, 10, 0.05);
    EXPECT_NEAR(half.currentPoint()->y, 10, 1e-6);
    // The cut piece is still a curve and has not been flattened into lines.
    EXPECT_EQ(half.elements().back().kind, Path::ElementKind::quadCurve);
    EXPECT_NEAR(half.length(), curve.length() / 2, 1e-3);
}

TEST(DeclarativePath, TrimmingEdgeCases) {
    Path line = polyline({{0, 0}, {10, 0}});
    EXPECT_EQ(line.trimmedPath(0, 1), line);
    // Fractions outside 0 to 1 are held to that range, so this is the whole path again.
    EXPECT_EQ(line.trimmedPath(-1, 2), line);
    // An empty or reversed range gives an empty path, without an error and without swapping the
    // ends.
    EXPECT_TRUE(line.trimmedPath(0.5, 0.5).isEmpty());
    EXPECT_TRUE(line.trimmedPath(0.7, 0.2).isEmpty());
    EXPECT_TRUE(Path().trimmedPath(0, 0.5).isEmpty());
    Path dot;
    dot.move({5, 5});
    dot.addLine({5, 5});
    EXPECT_TRUE(dot.trimmedPath(0.1, 0.9).isEmpty()); // no length to cut

    // Two subpaths: a trim across the gap starts again at the second.
    Path two = polyline({{0, 0}, {10, 0}});
    two.move({0, 5});
    two.addLine({10, 5});
    Path across = two.trimmedPath(0.25, 0.75);
    // A move and a line come from each subpath; without the second move a line would be drawn
    // across the gap.
    ASSERT_EQ(across.elements().size(), 4u);
    EXPECT_EQ(across.elements()[2].kind, Path::ElementKind::move);
    EXPECT_EQ(across.elements()[2].to, (Point{0, 5}));
}

// The last argument picks the direction: false sweeps towards growing angles, true the other way.
// From 0 to 90 degrees with radius 10 the arc runs from (10, 0) to (0, 10).
TEST(DeclarativePath, ArcsTurnClockwiseOnScreenWhenTheAngleGrows) {
    Path quarter;
    quarter.addArc({0, 0}, 10, 0, M_PI / 2, false);
    EXPECT_EQ(quarter.elements().front().to, (Point{10, 0}));
    EXPECT_NEAR(quarter.currentPoint()->x, 0, 1e-9);
    EXPECT_NEAR(quarter.currentPoint()->y, 10, 1e-9); // y grows downwards
    Rect b = quarter.boundingRect();
    EXPECT_NEAR(b.maxX(), 10, 1e-9);
    EXPECT_NEAR(b.maxY(), 10, 1e-9);

    Path full;
    full.addArc({0, 0}, 10, 0, 2 * M_PI, false);
    // Start and end coincide here, yet the sweep is a full turn and not nothing.
    EXPECT_NEAR(full.length(), 2 * M_PI * 10, 0.01);

    // With a current point the arc joins it with a line; the other way round sweeps 270 degrees.
    Path joined;
    joined.move({0, 0});
    joined.addArc({0, 0}, 10, 0, M_PI / 2, true);
    EXPECT_EQ(joined.elements()[1].kind, Path::ElementKind::line);
    // The joining line from the centre is 10 long and three quarters of the circle are 1.5 * pi *
    // 10, about 47.12.
    EXPECT_NEAR(joined.length(), 10 + 1.5 * M_PI * 10, 0.01);
}

TEST(DeclarativePath, ConvertsForDrawingWithQuadsAsCubics) {
    Path p;
    p.move({0, 0});
    p.addQuadCurve({9, 0}, {3, 9});
    p.closeSubpath();
    graphics::Path g = p.graphicsPath();
    ASSERT_EQ(g.elements().size(), 3u);
    EXPECT_EQ(g.elements()[1].op, graphics::Path::Op::curve);
    // From (0, 0) towards (3, 9), two thirds of the way is (2, 6); this keeps the cubic on the
    // same curve as the quad.
    EXPECT_EQ(g.elements()[1].p[0], (Point{2, 6})); // two thirds towards the control
    // A transform keeps the quad as it is and moves its control point: (3 + 1, 9 + 2).
    EXPECT_EQ(p.applying(AffineTransform::translation(1, 2)).elements()[1].control1, (Point{4, 11}));
}
