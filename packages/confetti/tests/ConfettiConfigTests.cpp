/*
 * Checks the parts that need no clock: the entry list, the durations, equality and hashing of
 * piece kinds, the outlines point by point, and the timing curves. Expected values are worked out
 * by hand from small inputs, so changing a formula or the order of a path's points shows up here.
 */
#include <cmath>
#include <numbers>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "packages/confetti/ConfettiConfig.hpp"
#include "packages/confetti/ConfettiType.hpp"
#include "packages/confetti/RoundedCross.hpp"
#include "packages/confetti/SlimRectangle.hpp"
#include "packages/confetti/TimingCurve.hpp"
#include "packages/confetti/Triangle.hpp"
#include "platform/declarative/Path.hpp"
#include "platform/graphics/Color.hpp"

using declarative::Path;
using graphics::Color;
using Kind = Path::ElementKind;

namespace {

// Takes the radius first, whereas the constructor wants the rain height well before it. Entries
// and colours stay empty, as the durations and angles do not depend on them.
ConfettiConfig config(double radius, double rainHeight) {
    return ConfettiConfig(1, {}, {}, 10, rainHeight, true, 1, declarative::Angle::degrees(60),
                          declarative::Angle::degrees(120), radius, 10, 0.1);
}

// Wrapping the braces in a call keeps their commas inside parentheses, so EXPECT_EQ still sees two
// arguments.
std::vector<Path::Element> elements(std::initializer_list<Path::Element> list) {
    return list;
}

} // namespace

TEST(ConfettiConfig, PieceListIsTypeMajorOverEveryColour) {
    const std::vector<ConfettiType> types{ConfettiType::text("🎉"), ConfettiType::text("💵"),
                                          ConfettiType::text("💶"), ConfettiType::text("💷")};
    std::vector<Color> colors;
    // Seven different greys, so an entry with the wrong colour cannot pass unnoticed.
    for (int i = 0; i < 7; ++i)
        colors.push_back(Color::white(i / 7.0));
    const auto shapes = ConfettiConfig::shapesFor(types, colors, 20);
    ASSERT_EQ(shapes.size(), 28u);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        // Entry 9, for example, has type 9 / 7 = 1 and colour 9 % 7 = 2.
        EXPECT_EQ(shapes[i].type, types[i / 7]) << i;
        EXPECT_EQ(shapes[i].color, colors[i % 7]) << i;
        EXPECT_EQ(shapes[i].size, 20);
    }
    EXPECT_TRUE(ConfettiConfig::shapesFor({}, colors, 20).empty());
    EXPECT_TRUE(ConfettiConfig::shapesFor(types, {}, 20).empty());
}

TEST(ConfettiConfig, DurationsAndAnglesComeFromTheGivenValues) {
    const auto c = config(300, 600);
    // 300 / 1500 for the fly-out and (600 + 300) / 200 for the fall.
    EXPECT_DOUBLE_EQ(c.explosionAnimationDuration(), 0.2);
    EXPECT_DOUBLE_EQ(c.rainAnimationDuration(), 4.5);
    // Angles are given in degrees but held in radians, so a small rounding error is allowed.
    EXPECT_NEAR(c.openingAngle().radians, std::numbers::pi / 3, 1e-12);
    EXPECT_NEAR(c.closingAngle().radians, 2 * std::numbers::pi / 3, 1e-12);
}

TEST(ConfettiType, CasesAreTheFiveShapesAndEqualityFollowsKindAndValue) {
    const auto all = ConfettiType::allCases();
    ASSERT_EQ(all.size(), 5u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        ASSERT_FALSE(all[i].isText());
        // Pins the numbering of the shapes, which hash() feeds on.
        EXPECT_EQ(static_cast<std::size_t>(*all[i].shapeKind()), i);
    }
    EXPECT_EQ(ConfettiType::text("a"), ConfettiType::text("a"));
    EXPECT_NE(ConfettiType::text("a"), ConfettiType::text("b"));
    // The circle is number 0, yet it must differ from the text "0": the kind is compared as well
    // as the value.
    EXPECT_NE(ConfettiType::shape(ConfettiType::Shape::circle), ConfettiType::text("0"));
    // Goes through the std::hash specialisation and operator== together. The second "a" is turned
    // away, leaving five shapes and one text.
    std::unordered_set<ConfettiType> set(all.begin(), all.end());
    set.insert(ConfettiType::text("a"));
    set.insert(ConfettiType::text("a"));
    EXPECT_EQ(set.size(), 6u);
}

TEST(ConfettiShapes, OutlinesFollowTheirPointTables) {
    // A side of 30 at the origin gives whole numbers: thirds at 10 and 20, four fifths at 24.
    const graphics::Rect r{0, 0, 30, 30};
    EXPECT_EQ(Triangle::path(r).elements(), elements({{Kind::move, {15, 0}, {}, {}},
                                                      {Kind::line, {0, 30}, {}, {}},
                                                      {Kind::line, {30, 30}, {}, {}},
                                                      {Kind::line, {15, 0}, {}, {}}}));
    EXPECT_EQ(SlimRectangle::path(r).elements(), elements({{Kind::move, {0, 24}, {}, {}},
                                                           {Kind::line, {30, 24}, {}, {}},
                                                           {Kind::line, {30, 30}, {}, {}},
                                                           {Kind::line, {0, 30}, {}, {}}}));
    // In a curve element the end point comes first and the control point second.
    EXPECT_EQ(RoundedCross::path(r).elements(), elements({{Kind::move, {0, 10}, {}, {}},
                                                          {Kind::quadCurve, {10, 0}, {10, 10}, {}},
                                                          {Kind::line, {20, 0}, {}, {}},
                                                          {Kind::quadCurve, {30, 10}, {20, 10}, {}},
                                                          {Kind::line, {30, 20}, {}, {}},
                                                          {Kind::quadCurve, {20, 30}, {20, 20}, {}},
                                                          {Kind::line, {10, 30}, {}, {}},
                                                          {Kind::quadCurve, {0, 20}, {10, 20}, {}}}));
}

TEST(TimingCurve, RunsFromStartToEndInTheCurvesShape) {
    for (const auto& curve : {TimingCurve::flyOut(), TimingCurve::fall()}) {
        EXPECT_EQ(curve.value(0), 0);
        EXPECT_EQ(curve.value(1), 1);
        // Times outside 0 to 1 are clamped to the nearer end.
        EXPECT_EQ(curve.value(-1), 0);
        EXPECT_EQ(curve.value(2), 1);
        double last = 0;
        for (int i = 1; i <= 100; ++i) {
            const double v = curve.value(i / 100.0);
            // Progress may not go backwards; the slack matches the solver's own tolerance of 1e-9.
            EXPECT_GE(v, last - 1e-9) << i;
            last = v;
        }
    }
    // Fast start, slow end; and the reverse.
    EXPECT_NEAR(TimingCurve::flyOut().value(0.25), 0.383, 0.002);
    // Both y control values of the fall are 0, so progress is t cubed. Time 0.25 is reached at t
    // of about 0.426, and 0.426 cubed is about 0.0775.
    EXPECT_NEAR(TimingCurve::fall().value(0.25), 0.0775, 0.002);
    // Straight control points make the identity.
    EXPECT_NEAR(TimingCurve(1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3).value(0.37), 0.37, 1e-6);
}
