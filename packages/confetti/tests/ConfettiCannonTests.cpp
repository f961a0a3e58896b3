/*
 * Runs whole cannons against a virtual clock and checks when bursts are fired, when they end and
 * that a frame shows something. The fixture supplies a cannon with a fixed seed and steps time in
 * tenths, letting the main run loop work off due timers after every step. With its radius of 300
 * and rain height of 600 a flight lasts 0.2 + 4.5 = 4.7 s, the figure the expected times build on.
 */
#include <memory>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "packages/confetti/ConfettiCannon.hpp"
#include "packages/confetti/ConfettiRandom.hpp"
#include "packages/confetti/ConfettiType.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/graphics/Color.hpp"
#include "platform/graphics/Image.hpp"
#include "platform/testing/Testing.hpp"

namespace {

class ConfettiCannonTest : public ::testing::Test {
  protected:
    // Five shapes in two colours make ten entries for the three pieces of a burst to pick from.
    // The counter starts at 0, so any other value counts as a change.
    std::shared_ptr<ConfettiCannon> cannon(int repetitions = 10) {
        ConfettiCannon::Options o;
        o.num = 3;
        o.confettiTypes = ConfettiType::allCases();
        o.colors = {graphics::Color::rgb(1, 0.2, 0.2), graphics::Color::rgb(0.2, 0.4, 1)};
        o.confettiSize = 12;
        o.radius = 300;
        o.rainHeight = 600;
        o.repetitions = repetitions;
        o.repetitionInterval = 0.1;
        return ConfettiCannon::make(0, o, std::make_shared<ConfettiRandom>(42));
    }
    // Steps the clock in tenths, recording after each step how many bursts were fired and ended.
    void stepTo(double seconds) {
        // Half a step of slack absorbs the rounding in the summed tenths: at about 0.3,
        // stepTo(0.3) stops instead of taking another step. The target is counted from the start
        // of the test, not from the last call.
        while (elapsed + 0.05 < seconds) {
            time.advance(0.1);
            elapsed += 0.1;
            foundation::RunLoop::main().runUntilIdle();
        }
    }
    varnel_testing::VirtualTime time;
    double elapsed = 0;
};

} // namespace

TEST_F(ConfettiCannonTest, OneChangeFiresElevenBurstsEachLeavingAfterItsFlight) {
    auto c = cannon();
    c->appear();
    c->setCounter(1);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(c->animateCount(), 1); // the first at once
    // The newest burst is at the back, so reading it after every step collects all eleven start
    // times before any burst has left.
    std::vector<foundation::Date> appeared{c->burstsOnShow().back().appearedAt()};
    for (int i = 1; i <= 10; ++i) {
        stepTo(0.1 * i);
        ASSERT_EQ(c->animateCount(), i + 1) << i;
        appeared.push_back(c->burstsOnShow().back().appearedAt());
    }
    for (std::size_t i = 1; i < appeared.size(); ++i)
        EXPECT_NEAR(appeared[i].timeIntervalSince(appeared[0]), 0.1 * static_cast<double>(i), 1e-6);
    // The first burst ends at 4.7 s. The last one appeared at 1.0 s and so ends at 5.7 s.
    stepTo(4.6);
    EXPECT_EQ(c->finishedAnimationCouter(), 0);
    stepTo(4.7);
    EXPECT_EQ(c->finishedAnimationCouter(), 1); // 4.7 s after the first appeared
    stepTo(5.7);
    EXPECT_EQ(c->finishedAnimationCouter(), 11);
    EXPECT_TRUE(c->burstsOnShow().empty());
    EXPECT_EQ(c->animateCount(), 11);
}

TEST_F(ConfettiCannonTest, AChangeBeforeTheCannonAppearedFiresNothing) {
    auto c = cannon();
    c->setCounter(1);
    // Two seconds would be time enough for all ten repeats, had the early change armed them.
    stepTo(2);
    c->appear();
    stepTo(4);
    EXPECT_EQ(c->animateCount(), 0);
    // Without repetitions a change fires exactly one burst; `num` pieces each.
    auto single = cannon(0);
    single->appear();
    // The counter jumps from 0 to 5, yet one burst is expected: the size of the change does not
    // matter.
    single->setCounter(5);
    foundation::RunLoop::main().runUntilIdle();
    stepTo(5);
    EXPECT_EQ(single->animateCount(), 1);
}

TEST_F(ConfettiCannonTest, TwoChangesFireTwentyTwoBurstsRemovedOldestFirst) {
    auto c = cannon();
    c->appear();
    c->setCounter(1);
    foundation::RunLoop::main().runUntilIdle();
    // The second change comes while the first series is still firing, so both series run side by
    // side, the second from 0.5 to 1.5 s.
    stepTo(0.5);
    c->setCounter(2);
    foundation::RunLoop::main().runUntilIdle();
    stepTo(1.6);
    EXPECT_EQ(c->animateCount(), 22);
    // At 1.6 s all have been fired and none has flown for 4.7 s yet.
    ASSERT_EQ(c->burstsOnShow().size(), 22u);
    EXPECT_EQ(c->burstsOnShow().front().pieces().size(), 3u);
    stepTo(5.2);
    // Ended so far: those that appeared 4.7 s or more ago, always from the front.
    const auto now = foundation::Date::now();
    for (const auto& burst : c->burstsOnShow())
        EXPECT_LT(now.timeIntervalSince(burst.appearedAt()), 4.7 + 1e-6);
    // With indices counted from 0 in firing order, the front burst's index equals the number gone
    // before it. A burst removed out of turn would break this.
    EXPECT_EQ(c->burstsOnShow().front().index(), c->finishedAnimationCouter());
    // The last burst appeared at 1.5 s and ends at 6.2 s.
    stepTo(7);
    EXPECT_EQ(c->finishedAnimationCouter(), 22);
}

TEST_F(ConfettiCannonTest, AFrameInFlightDrawsPieces) {
    auto c = cannon();
    c->appear();
    c->setCounter(1);
    foundation::RunLoop::main().runUntilIdle();
    // By now the first burst is past its 0.2 s fly-out and has begun to fall, while later ones are
    // still flying out.
    stepTo(0.3);
    declarative::ViewHost host(c->view());
    const auto image = host.render({200, 400}, 1);
    cairo_surface_t* surface = image.surface();
    // Cairo asks for a flush before the pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows may be padded, so they are stepped by the stride and not by width times 4.
    const int stride = cairo_image_surface_get_stride(surface);
    int painted = 0;
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x)
            painted += data[y * stride + x * 4 + 3] > 0 ? 1 : 0;
    // The bound is low because pieces fly 150 to 300 upwards from a centre 200 below the top edge,
    // so some may lie outside the image.
    EXPECT_GT(painted, 5);
}
