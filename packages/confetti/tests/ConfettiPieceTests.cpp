/*
 * Checks how single confetti pieces look and move, using fixed seeds for the random source. The
 * cases construct a piece, which settles its look, then call appear to set it going, and sample
 * its state, direction, distance or spin angles at chosen times. The numeric bounds follow from
 * the angles, the 300 distance and the 600 fall that the shared helper puts in the configuration.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "packages/confetti/ConfettiConfig.hpp"
#include "packages/confetti/ConfettiRandom.hpp"
#include "packages/confetti/ConfettiType.hpp"
#include "packages/confetti/ConfettiView.hpp"
#include "platform/graphics/Color.hpp"

namespace {

// Only the angles and the fading differ between cases; the expected numbers below depend on the
// constants here, so changing 300, 600 or 0.8 means working those bounds out again.
std::shared_ptr<const ConfettiConfig> config(double opening, double closing, bool fadesOut) {
    const std::vector<graphics::Color> colors{graphics::Color::rgb(1, 0, 0), graphics::Color::rgb(0, 0, 1)};
    return std::make_shared<const ConfettiConfig>(
        1, ConfettiConfig::shapesFor(ConfettiType::allCases(), colors, 10), colors, 10, 600, fadesOut, 0.8,
        declarative::Angle::degrees(opening), declarative::Angle::degrees(closing), 300, 10, 0.1);
}

} // namespace

TEST(ConfettiPiece, ThousandSeededPiecesStayInTheirRanges) {
    ConfettiRandom random(20260101);
    const auto c = config(60, 120, true);
    const double explosion = c->explosionAnimationDuration(), rain = c->rainAnimationDuration();
    int anchors[2] = {0, 0};
    for (int i = 0; i < 1000; ++i) {
        ConfettiView piece(c, random);
        const auto& look = *piece.look();
        EXPECT_TRUE(look.spinDirX == -1 || look.spinDirX == 1);
        EXPECT_TRUE(look.spinDirZ == -1 || look.spinDirZ == 1);
        EXPECT_TRUE(look.anchor == 0 || look.anchor == 1);
        // The comparison serves as the index: anchor 1 counts in slot 1, anchor 0 in slot 0.
        ++anchors[look.anchor == 1];
        EXPECT_GE(look.xSpeed, 1);
        EXPECT_LE(look.xSpeed, 2);
        EXPECT_GE(look.zSpeed, 1);
        EXPECT_LE(look.zSpeed, 2);

        // Invisible at the centre until it appears.
        EXPECT_EQ(piece.stateAt(1).opacity, 0);
        EXPECT_EQ(piece.stateAt(1).location.y, 0);
        piece.appear(random);
        const auto out = piece.stateAt(explosion);
        // Within 60 to 120 degrees the sideways reach is at most 300 * cos 60 = 150 either way.
        EXPECT_GE(out.location.x, -150 - 1e-9);
        EXPECT_LE(out.location.x, 150 + 1e-9);
        EXPECT_GE(out.location.y, -300 - 1e-9);
        // Up is negative y. The shortest throw is 150 and the flattest angle 60 degrees, so the
        // least height is 150 * sin 60 = 129.904, just past the bound of 129.9.
        EXPECT_LE(out.location.y, -129.9);
        EXPECT_DOUBLE_EQ(out.opacity, 0.8);
        const auto landed = piece.stateAt(explosion + rain);
        EXPECT_NEAR(landed.location.x, out.location.x, 1e-9);
        EXPECT_GE(landed.location.y, 300 - 1e-9);
        // The fall adds 600 to the height reached: -300 becomes 300 and -129.9 becomes 470.1.
        EXPECT_LE(landed.location.y, 470.1);
        EXPECT_EQ(landed.opacity, 0);
        // Halfway out it is on its way, not yet there.
        const auto half = piece.stateAt(explosion / 2);
        EXPECT_LT(std::abs(half.location.y), std::abs(out.location.y));
    }
    // Both corners turn up about equally often.
    EXPECT_GT(anchors[0], 400);
    EXPECT_GT(anchors[1], 400);
}

TEST(ConfettiPiece, DirectionsWrapThroughZeroAndLandedPiecesKeepOpacityWithoutFading) {
    ConfettiRandom random(7);
    const auto c = config(350, 10, false);
    bool below = false, above = false;
    for (int i = 0; i < 1000; ++i) {
        ConfettiView piece(c, random);
        piece.appear(random);
        const double d = piece.direction();
        // The range from 350 to 10 crosses zero, so a valid direction lies in one of two separate
        // intervals.
        EXPECT_TRUE((d >= 350 && d < 360) || (d >= 0 && d <= 10)) << d;
        below = below || d <= 10;
        above = above || d >= 350;
        EXPECT_DOUBLE_EQ(piece.stateAt(10).opacity, 0.8);
    }
    // Both sides of zero must turn up, or a range cut off at the wrap would pass the check above.
    EXPECT_TRUE(below);
    EXPECT_TRUE(above);
}

TEST(ConfettiPiece, TurnsStartOnAppearanceAndTheFlipEndsAfterTenTurns) {
    ConfettiRandom random(3);
    ConfettiView piece(config(60, 120, true), random);
    // A copy, so that the values from before appear can be compared with those after it.
    const auto look = *piece.look();
    piece.appear(random);
    // The look is chosen once: appearing keeps it.
    EXPECT_EQ(piece.look()->shape.type, look.shape.type);
    EXPECT_EQ(piece.look()->xSpeed, look.xSpeed);
    const auto& moving = *piece.look();
    EXPECT_TRUE(moving.move);
    // The speeds act as the time of one full turn: a quarter of xSpeed gives 360 / 4 = 90 degrees.
    EXPECT_NEAR(moving.xAngleAt(moving.xSpeed / 4), 90, 1e-9);
    EXPECT_NEAR(moving.zAngleAt(moving.zSpeed / 2), 180, 1e-9);
    // Past ten turns the x angle rests at 0, while the z angle is still turning after a hundred.
    EXPECT_EQ(moving.xAngleAt(10 * moving.xSpeed + 0.25), 0);
    EXPECT_NEAR(moving.zAngleAt(100 * moving.zSpeed + moving.zSpeed / 4), 90, 1e-6);
}

TEST(ConfettiPiece, AnEmptyConfigurationDrawsNothing) {
    ConfettiRandom random(1);
    auto empty = std::make_shared<const ConfettiConfig>(
        1, std::vector<ConfettiPieceShape>{}, std::vector<graphics::Color>{}, 10, 600, true, 1,
        declarative::Angle{}, declarative::Angle{}, 300, 0, 1);
    ConfettiView piece(empty, random);
    EXPECT_FALSE(piece.look().has_value());
    piece.appear(random);
    EXPECT_GE(piece.distance(), 150);
}
