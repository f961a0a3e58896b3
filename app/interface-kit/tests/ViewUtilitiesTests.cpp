/*
 * Checks free functions that act on a view: shaking, corner masks, blinking, border strips and
 * snapshots. One view of 200 by 100 and a virtual clock serve each test, so every expected frame
 * can be worked out from that size and every animation ends at an exact moment. The shake and
 * blink tests read the model values between advances of the clock; the others check results right
 * after the call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/interface-kit/ViewUtilities.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Animation.hpp"

using graphics::AffineTransform;
using graphics::Rect;

namespace {

struct ViewUtilitiesTest : ::testing::Test {
    varnel_testing::VirtualTime time;
    std::shared_ptr<ui::View> view = ui::make<ui::View>(Rect{0, 0, 200, 100});

    // The model transforms a shake goes through, sampled every 5 ms until it rests.
    std::vector<AffineTransform> sampleTransforms(double seconds) {
        // The list starts with the transform already in place, because shake sets its first offset
        // before it returns. After that only changes are added, so a step seen in many 5 ms
        // samples counts once.
        std::vector<AffineTransform> seen{view->transform()};
        for (double t = 0; t < seconds; t += 0.005) {
            time.advance(0.005);
            if (!(view->transform() == seen.back())) seen.push_back(view->transform());
        }
        return seen;
    }
};

} // namespace

TEST_F(ViewUtilitiesTest, ShakeMakesHalfTheCountPlusOneOffsetStepsThenRestsAndCompletesOnce) {
    struct Case {
        int count;
        int offsetSteps;
    };
    // The offsets number half the count, rounded up, plus one: 5 gives 3 + 1 = 4, and even 0 gives
    // one.
    for (Case c : {Case{0, 1}, Case{1, 2}, Case{2, 2}, Case{4, 3}, Case{5, 4}}) {
        SCOPED_TRACE(c.count);
        view->setTransform(AffineTransform::identity());
        int completions = 0;
        shake(view, c.count, 1, 0, ShakeDirection::horizontal, 4, 0.06, [&] { ++completions; });
        std::vector<AffineTransform> seen = sampleTransforms(1);
        // One more than the offsets, for the final return to rest. The offsets alternate between 4
        // and −4, starting with 4.
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(c.offsetSteps) + 1);
        for (int i = 0; i < c.offsetSteps; ++i)
            EXPECT_EQ(seen[static_cast<std::size_t>(i)],
                      AffineTransform::translation(i % 2 == 0 ? 4 : -4, 0));
        EXPECT_TRUE(seen.back().isIdentity());
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(ViewUtilitiesTest, ShakeOfTheRefusedInputTakesFourStepsAndAVerticalShakeMovesOnlyY) {
    bool done = false;
    shake(view, 4, 1, 0, ShakeDirection::vertical, 4, 0.06, [&] { done = true; });
    EXPECT_EQ(view->transform(), AffineTransform::translation(0, 4));
    // A count of 4 makes three offsets and the return, four steps of 0.06 s or 0.24 s in all. The
    // two checks fall just before and just after that moment.
    time.advance(0.235);
    EXPECT_FALSE(done);
    time.advance(0.02);
    EXPECT_TRUE(done);
    EXPECT_TRUE(view->transform().isIdentity());
}

TEST_F(ViewUtilitiesTest, RoundCornersMasksTheBoundsAndRadiusZeroRemovesTheMask) {
    roundCorners(*view, graphics::minXMaxYCorner | graphics::maxXMaxYCorner, 19.2);
    auto mask = std::dynamic_pointer_cast<ui::ShapeLayer>(view->layer().mask());
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->frame(), view->bounds());
    EXPECT_EQ(mask->path().bounds(), view->bounds());
    // With a radius of 0 the corners passed do not matter: the mask is removed, not replaced by a
    // square one.
    roundCorners(*view, graphics::allCorners, 0);
    EXPECT_EQ(view->layer().mask(), nullptr);
}

TEST_F(ViewUtilitiesTest, BlinkRepeatsUntilStoppedAndLeavesTheAlphaAtOne) {
    // The last argument ends the blinking after 2 s: it still runs at 1.9 s and is gone at 2.1 s,
    // with the alpha back at 1. In the second call a 0 there means no end of its own.
    blink(view, true, 0.6, 2);
    EXPECT_EQ(view->alpha(), 0);
    time.advance(1.9);
    EXPECT_GT(ui::animation::runningCount(), 0u);
    time.advance(0.2);
    EXPECT_EQ(ui::animation::runningCount(), 0u);
    EXPECT_EQ(view->alpha(), 1);

    // Off removes every animation of the layer, a blink's or not.
    blink(view, true, 0.6, 0);
    // Lasts 100 s so that it is still running beside the blink after 10 s, which makes the count
    // 2.
    ui::View::animate(100, [&] { view->setBackgroundColor(graphics::Color{1, 0, 0, 1}); });
    time.advance(10);
    EXPECT_EQ(ui::animation::runningCount(), 2u);
    blink(view, false, 0, 0);
    time.advance(0.01);
    EXPECT_EQ(ui::animation::runningCount(), 0u);
    EXPECT_EQ(view->alpha(), 1);
}

TEST_F(ViewUtilitiesTest, BorderStripsLieAlongTheirSideWithTheOffsets) {
    struct Case {
        ViewSide side;
        Rect frame;
        unsigned resizing;
    };
    // The offsets are left 3, right 4, top 10 and bottom 5. Strips along the width are 200 − 3 − 4
    // = 193 long, upright ones 100 − 10 − 5 = 85. The right strip starts at 200 − 4 − 2 = 194, the
    // bottom one at 100 − 5 − 2 = 93.
    const BorderOffsets offsets{3, 4, 10, 5};
    for (Case c : {Case{ViewSide::top, Rect{3, 10, 193, 2}, ui::flexibleWidth | ui::flexibleBottomMargin},
                   Case{ViewSide::right, Rect{194, 10, 2, 85}, ui::flexibleLeftMargin | ui::flexibleHeight},
                   Case{ViewSide::bottom, Rect{3, 93, 193, 2}, ui::flexibleWidth | ui::flexibleTopMargin},
                   Case{ViewSide::left, Rect{3, 10, 2, 85}, ui::flexibleHeight | ui::flexibleRightMargin}}) {
        SCOPED_TRACE(static_cast<int>(c.side));
        const graphics::Color red{1, 0, 0, 1};
        auto layer = createBorder(*view, c.side, 2, red, offsets);
        EXPECT_EQ(layer->frame(), c.frame);
        EXPECT_EQ(layer->backgroundColor(), red);
        auto strip = createViewBackedBorder(*view, c.side, 2, red, offsets);
        EXPECT_EQ(strip->frame(), c.frame);
        // The strip stretches along its side and the margin opposite gives way, so its thickness
        // and its distance from the side stay fixed.
        EXPECT_EQ(strip->autoresizingMask(), c.resizing);
    }
    addBorder(*view, ViewSide::bottom, 1, graphics::Color{0, 0, 0, 1});
    addViewBackedBorder(*view, ViewSide::top, 1, graphics::Color{0, 0, 0, 1});
    // The create functions only return their strips. After eight of those, just the two added ones
    // are attached.
    EXPECT_EQ(view->layer().sublayers().size(), 1u);
    EXPECT_EQ(view->subviews().size(), 1u);
}

TEST_F(ViewUtilitiesTest, SnapshotIsTheViewAtTheScreenScaleAndNothingForAnEmptyView) {
    view->setBackgroundColor(graphics::Color{0, 0, 1, 1});
    auto image = snapshotImage(*view);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (graphics::Size{200, 100}));
    auto empty = ui::make<ui::View>();
    EXPECT_FALSE(snapshotImage(*empty));
    EXPECT_EQ(snapshotView(*empty), nullptr);
    ASSERT_TRUE(snapshotView(*view));
}
