// The corner set's algebra and the outline of a rectangle with chosen corners rounded.
#include <gtest/gtest.h>

#include "packages/widget-components/RoundedCorner.hpp"

using declarative::Path;
using declarative::Point;
using declarative::Rect;
using Kind = Path::ElementKind;

namespace {

// Control points are left out to keep the expected lists short; the outline test checks them
// separately.
struct Step {
    Kind kind;
    Point to;
    bool operator==(const Step&) const = default;
};

std::vector<Step> steps(const Path& path) {
    std::vector<Step> out;
    for (const auto& e : path.elements())
        out.push_back({e.kind, e.to});
    return out;
}

} // namespace

TEST(KTCornersTest, SetAlgebraOverTheRawValue) {
    // A corner given twice sets its bit once: the raw value is 8 + 1 = 9, where plain adding would
    // give more.
    KTCorners set{KTCorners::topLeft(), KTCorners::topLeft(), KTCorners::bottomRight()};
    EXPECT_EQ(set.rawValue, 9);
    // Flipping swaps top and bottom, so the top pair becomes the bottom pair, while a left pair
    // maps onto itself.
    EXPECT_EQ((KTCorners{KTCorners::topLeft(), KTCorners::topRight()}.flipped()),
              (KTCorners{KTCorners::bottomLeft(), KTCorners::bottomRight()}));
    EXPECT_EQ((KTCorners{KTCorners::topLeft(), KTCorners::bottomLeft()}.flipped()),
              (KTCorners{KTCorners::topLeft(), KTCorners::bottomLeft()}));
    // 0x3F has six bits set, and flipping carries over only the four corner bits, which leaves
    // 0xF.
    EXPECT_EQ(KTCorners(0x3F).flipped().flipped(), KTCorners(0xF)) << "bits above 8 dropped";
    EXPECT_EQ(KTCorners(5).subtracting(KTCorners(4)), KTCorners(1));
    // In bits, 101 and 110 differ in the lower two places, which is 3.
    EXPECT_EQ(KTCorners(5).symmetricDifference(KTCorners(6)), KTCorners(3));
    EXPECT_TRUE(KTCorners().isEmpty());
}

TEST(RoundedCornerTest, OutlinePointsInOrder) {
    // With no corner chosen the radius has no effect. The path starts at the top right corner, so
    // its first line has no length.
    EXPECT_EQ(steps(RoundedCorner::outline(Rect{0, 0, 100, 50}, KTCorners(), 10)),
              (std::vector<Step>{{Kind::move, {100, 0}},
                                 {Kind::line, {100, 0}},
                                 {Kind::line, {100, 50}},
                                 {Kind::line, {0, 50}},
                                 {Kind::line, {0, 0}}}));
    KTCorners all{KTCorners::topLeft(), KTCorners::bottomLeft(), KTCorners::topRight(),
                  KTCorners::bottomRight()};
    Path rounded = RoundedCorner::outline(Rect{0, 0, 100, 50}, all, 10);
    // Clockwise from the top right, each corner is a line to 10 points from it, then a curve to 10
    // points beyond. The move still goes to the corner itself, so the first line runs back from
    // (100, 0) to (90, 0).
    EXPECT_EQ(steps(rounded), (std::vector<Step>{{Kind::move, {100, 0}},
                                                 {Kind::line, {90, 0}},
                                                 {Kind::curve, {100, 10}},
                                                 {Kind::line, {100, 40}},
                                                 {Kind::curve, {90, 50}},
                                                 {Kind::line, {10, 50}},
                                                 {Kind::curve, {0, 40}},
                                                 {Kind::line, {0, 10}},
                                                 {Kind::curve, {10, 0}}}));
    // Both control points of each corner lie on the corner itself.
    EXPECT_EQ(rounded.elements()[2].control1, (Point{100, 0}));
    EXPECT_EQ(rounded.elements()[2].control2, (Point{100, 0}));
    // Element 8 is the last curve, the one around the top left corner.
    EXPECT_EQ(rounded.elements()[8].control1, (Point{0, 0}));
    // Only the width and height enter the path, so a rectangle at (5, 5) gives the same points as
    // one at (0, 0).
    EXPECT_EQ(RoundedCorner::outline(Rect{5, 5, 100, 50}, all, 10), rounded) << "the origin is not added";
}
