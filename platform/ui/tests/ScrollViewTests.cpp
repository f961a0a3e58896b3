#include <gtest/gtest.h>

#include "platform/testing/Testing.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/tests/support/Touches.hpp"

using namespace ui;

namespace {

class Watcher : public ScrollViewDelegate {
  public:
    bool respondsTo(Op op) const override { return answeredBy<Watcher>().contains(op); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        willDecelerate.push_back(decelerate);
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { ++ended; }
    std::vector<bool> willDecelerate;
    int ended = 0;
};

} // namespace

TEST(ScrollView, AFlingDeceleratesOnTheClockAndSettlesWithinTheContent) {
    varnel_testing::VirtualTime time;
    auto window = uitest::makeWindow();
    auto scroll = make<ScrollView>(Rect{0, 0, 320, 480});
    scroll->setContentInsetAdjustmentBehavior(ScrollView::ContentInsetAdjustmentBehavior::never);
    scroll->setContentSize({320, 5000});
    auto watcher = std::make_shared<Watcher>();
    scroll->setDelegate(watcher);
    window->addSubview(scroll);
    window->layoutIfNeeded();

    // 40 points in 10 ms: 4000 points a second, upwards, so the content moves down.
    uitest::drag(*window, time, {{160, 400}, {160, 380}, {160, 340}});
    EXPECT_EQ(scroll->contentOffset().y, 60);
    EXPECT_TRUE(scroll->isDecelerating());
    EXPECT_EQ(watcher->willDecelerate, (std::vector<bool>{true}));
    time.advance(0.25);
    double early = scroll->contentOffset().y;
    EXPECT_GT(early, 60);
    EXPECT_EQ(watcher->ended, 0);
    time.advance(10);
    // It runs out after 4000 · 0.998 / 0.002 / 1000 ≈ 1996 points.
    EXPECT_NEAR(scroll->contentOffset().y, 60 + 4000 * 0.998 / 0.002 / 1000,
                0.01); // the clock keeps microseconds
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(watcher->ended, 1);
    time.advance(1);
    EXPECT_EQ(watcher->ended, 1);

    // A harder fling stops at the end of the content.
    uitest::drag(*window, time, {{160, 400}, {160, 300}, {160, 100}});
    time.advance(10);
    EXPECT_EQ(scroll->contentOffset().y, scroll->maximumContentOffset().y);
    EXPECT_EQ(watcher->ended, 2);

    // A release without speed stops where it is; code that places the content stops a fling.
    scroll->setContentOffset({0, 1000}, false);
    uitest::drag(*window, time, {{160, 300}, {160, 250}}, 2.0);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(watcher->willDecelerate.back(), false);
    EXPECT_EQ(scroll->contentOffset().y, 1050);
    uitest::drag(*window, time, {{160, 400}, {160, 380}, {160, 340}});
    ASSERT_TRUE(scroll->isDecelerating());
    time.advance(0.1);
    scroll->setContentOffset({0, 0}, false);
    EXPECT_FALSE(scroll->isDecelerating());
    time.advance(10);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(watcher->ended, 2);
}

TEST(ScrollView, PagingSnapsToThePageInTheFlingsDirection) {
    struct Case {
        double to, step;     // the finger's end x and the time per move
        double expectedPage; // of three
    };
    // A slow short drag goes back, a slow long one goes on, a short flick goes on.
    for (Case c : std::vector<Case>{{260, 1.0, 0}, {100, 10.0, 1}, {260, 0.01, 1}}) {
        varnel_testing::VirtualTime time;
        auto window = uitest::makeWindow();
        auto scroll = make<ScrollView>(Rect{0, 0, 320, 480});
        scroll->setContentInsetAdjustmentBehavior(ScrollView::ContentInsetAdjustmentBehavior::never);
        scroll->setContentSize({960, 480});
        scroll->setPagingEnabled(true);
        auto watcher = std::make_shared<Watcher>();
        scroll->setDelegate(watcher);
        window->addSubview(scroll);
        window->layoutIfNeeded();
        uitest::drag(*window, time, {{300, 200}, {290, 200}, {c.to, 200}}, c.step);
        time.advance(2);
        EXPECT_EQ(scroll->contentOffset().x, c.expectedPage * 320) << c.to << " " << c.step;
        EXPECT_EQ(watcher->ended, 1) << c.to << " " << c.step;
    }
}
