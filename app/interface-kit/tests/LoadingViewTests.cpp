/*
 * Steps the loading view's animations through virtual time and compares what the layers show at
 * chosen moments with values worked out by hand. A view gets its style, is set up, started and
 * then stopped; stopping takes a callback that must run once per stop. Time moves only through
 * advance, so each check stands at an exact sum of the steps before it. Model values such as alpha
 * are read directly, while values in mid-animation come from presentationValue.
 */
#include <gtest/gtest.h>

#include "app/interface-kit/KTLoadingView.hpp"
#include "app/interface-kit/tests/support/Pixels.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Renderer.hpp"

using graphics::Rect;

namespace {

struct LoadingViewTest : ::testing::Test {
    varnel_testing::VirtualTime time;

    // The style must be set before setupLoading, which builds the layers that belong to it.
    std::shared_ptr<KTLoadingView> make(LoadingStyle style, double side = 20) {
        auto view = ui::make<KTLoadingView>(Rect{0, 0, side, side});
        view->setLoadingStyle(style);
        view->setupLoading();
        return view;
    }
};

} // namespace

TEST_F(LoadingViewTest, StylesByRawValue) {
    for (LoadingStyle s : {LoadingStyle::submit, LoadingStyle::walk, LoadingStyle::bouncy,
                           LoadingStyle::zhihu, LoadingStyle::other})
        EXPECT_EQ(loadingStyleFromRawValue(rawValue(s)), s);
    EXPECT_EQ(rawValue(LoadingStyle::zhihu), "zhihu");
    // Raw values are matched by case, so a capital letter finds no style.
    EXPECT_FALSE(loadingStyleFromRawValue("Bouncy"));
}

TEST_F(LoadingViewTest, BouncyDotsHopFrom13UpTo8HalfASecondAfterTheStart) {
    auto view = make(LoadingStyle::bouncy);
    EXPECT_EQ(view->alpha(), 0);
    // The dot is one point wide with its centre at (1, 13), which is the resting height checked
    // below. Copies follow at a third of the width.
    EXPECT_EQ(view->bouncySpotLayer()->frame(), (Rect{0.5, 12.5, 1, 1}));
    EXPECT_EQ(view->bouncySpotReplicatorLayer()->instanceCount(), 3);
    EXPECT_EQ(view->bouncySpotReplicatorLayer()->instanceTransform(),
              graphics::AffineTransform::translation(20.0 / 3, 0));
    view->startLoading();
    EXPECT_EQ(view->alpha(), 1);
    const auto& dot = *view->bouncySpotLayer();
    // Still inside the wait of half a second, so the dot has not moved.
    time.advance(0.4);
    EXPECT_DOUBLE_EQ(dot.presentationValue("position.y"), 13);
    // Completes the wait and adds 0.33 of the 1.4 s cycle, which is the top of the hop. The dot is
    // back down at 0.33 + 0.3 = 0.63 of the cycle.
    time.advance(0.1 + 0.33 * 1.4);
    EXPECT_NEAR(dot.presentationValue("position.y"), 8, 1e-6);
    time.advance(0.3 * 1.4);
    EXPECT_NEAR(dot.presentationValue("position.y"), 13, 1e-6);
    // Ten further cycles show that the hop repeats and does not remove itself.
    time.advance(1.4 * 10);
    EXPECT_TRUE(view->bouncySpotLayer()->animation("positionAnimation"));
}

TEST_F(LoadingViewTest, TheBouncingDotsHopInTurn) {
    auto view = make(LoadingStyle::bouncy, 60);
    view->setBackgroundColor(graphics::Color{0, 0, 0, 1});
    view->startLoading();
    // The first dot is at the top of its hop (0.33 of 1.4 s after a 0.5 s wait); the others follow
    // 0.2 s and 0.4 s later.
    time.advance(0.5 + 0.33 * 1.4);
    const auto& dot = *view->bouncySpotLayer();
    // The top is 3 plus a quarter of the side: 3 + 15 here, and 3 + 5 = 8 at the side of 20 above.
    EXPECT_NEAR(dot.presentationValue("position.y"), 3 + 15, 1e-6);
    {
        // Values read inside this scope lag by 0.4 s, as the third copy does; it has not reached
        // the top yet, so its y is larger.
        ui::PresentationDelay third(0.4);
        EXPECT_GT(dot.presentationValue("position.y"), 3 + 15 + 1);
    }
    // Drawn, each copy stands at its own height.
    graphics::Image image = ui::Renderer::snapshot(*view, 4);
    // Walks down one column and returns the first bright row, or -1 if there is none.
    auto inkRow = [&](double x) {
        for (double y = 0; y < 60; y += 0.25)
            if (pixelAt(image, x, y).red > 128) return y;
        return -1.0;
    };
    // The copies stand 60 / 3 = 20 points apart, starting with the centre at x 1. The first one's
    // upper edge is half a point above its centre at 18, hence 17.5.
    const double first = inkRow(1), second = inkRow(21), third = inkRow(41);
    EXPECT_NEAR(first, 17.5, 0.5);
    EXPECT_GT(second, first + 1);
    EXPECT_GT(third, second + 1);
}

TEST_F(LoadingViewTest, SubmitClosesTheArcThenFadesThenCompletesOnceAndStartsAfresh) {
    auto view = make(LoadingStyle::submit);
    auto& arc = *view->cycleLayer();
    EXPECT_EQ(arc.strokeEnd(), 0);
    EXPECT_EQ(arc.frame(), (Rect{0, 0, 20, 20}));
    view->startLoading();
    time.advance(0.3);
    EXPECT_DOUBLE_EQ(arc.presentationValue("strokeEnd"), 0.25);
    // At 0.75 s the rotation has run for 0.5 s and stands at half a turn.
    time.advance(0.45); // the rotation began 0.25 s after the start
    EXPECT_NEAR(arc.presentationValue("transform.rotation"), M_PI, 1e-6);

    int completions = 0;
    view->stopLoading([&] { ++completions; });
    // The arc is closed by now but the fade is still to come, so the callback must not have run.
    time.advance(0.75);
    EXPECT_NEAR(arc.presentationValue("strokeEnd"), 1, 1e-9);
    EXPECT_EQ(view->presentationAlpha(), 1);
    EXPECT_EQ(completions, 0);
    time.advance(0.31);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(view->alpha(), 0);
    // The stop clears the animations and the stroke, so that the next start begins with an empty
    // arc.
    EXPECT_TRUE(arc.animationKeys().empty());
    EXPECT_EQ(arc.presentationValue("strokeEnd"), 0);

    view->startLoading();
    EXPECT_EQ(view->alpha(), 1);
    time.advance(0.1);
    EXPECT_GT(arc.presentationValue("strokeEnd"), 0);
    EXPECT_LT(arc.presentationValue("strokeEnd"), 0.25);
    view->stopLoading();
    time.advance(2);
    // The second stop had no callback, and the first one's must not be called again.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(arc.animationKeys().empty());
}

TEST_F(LoadingViewTest, WalkingDotsSlideLeftWhileTheFirstJumpsOverThem) {
    auto view = make(LoadingStyle::walk, 30);
    ASSERT_EQ(view->walkSpotGroup().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(view->walkSpotGroup()[i]->frame().center(), (graphics::Point{10.0 * i, 18}));
    view->startLoading();
    const auto& first = *view->walkSpotGroup()[0];
    const auto& last = *view->walkSpotGroup()[3];
    // The first dot travels from x 0 to 30 and is at 15; the last one goes from 30 to 20 and is at
    // 25.
    time.advance(0.5);
    // Half way the first dot is over the top of the arc; the others went half a place left.
    EXPECT_NEAR(first.presentationValue("position.x"), 15, 0.5);
    EXPECT_NEAR(first.presentationValue("position.y"), 3, 0.5);
    EXPECT_NEAR(last.presentationValue("position.x"), 25, 1e-6);

    int completions = 0;
    view->stopLoading([&] { ++completions; });
    time.advance(0.51);
    EXPECT_EQ(completions, 1);
    for (const auto& dot : view->walkSpotGroup())
        EXPECT_TRUE(dot->animationKeys().empty());
}

TEST_F(LoadingViewTest, ChasingArcRunsItsGroupAndOtherStopsAtOnce) {
    auto view = make(LoadingStyle::zhihu);
    view->startLoading();
    EXPECT_TRUE(view->cycleLayer()->animation("animationGroup"));
    EXPECT_TRUE(view->cycleLayer()->animation("rotateAnimation"));
    time.advance(0.5);
    EXPECT_NEAR(view->cycleLayer()->presentationValue("strokeStart"), 0, 1e-6);
    EXPECT_NEAR(view->cycleLayer()->presentationValue("strokeEnd"), 0.5, 1e-6);
    int completions = 0;
    view->stopLoading([&] { ++completions; });
    time.advance(0.21);
    EXPECT_EQ(completions, 1);

    auto none = make(LoadingStyle::other);
    none->startLoading();
    // This style has no layers to animate, so the callback runs inside stopLoading; time is not
    // advanced, and the shared counter goes from 1 to 2.
    none->stopLoading([&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(none->layer().sublayers().empty());
}
