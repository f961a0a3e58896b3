/*
 * Checks three small views through what a user or the layout would see of them: the transform of a
 * button under a finger, the corners and delegate calls of a prompt, and the thumb of a scroll
 * indicator. Touches go through a window or straight to a button's actions, and time moves only
 * when a test advances the virtual clock, so animations can be read halfway and at their end. The
 * indicator is checked first by its constraint constants, then by its laid-out frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/interface-kit/KT3DTouchButton.hpp"
#include "app/interface-kit/KTApplePencilView.hpp"
#include "app/interface-kit/KTWatchScrollIndicator.hpp"
#include "app/interface-kit/tests/support/FreshSettings.hpp"
#include "app/preferences/Device.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/Window.hpp"

using graphics::AffineTransform;
using graphics::Rect;

namespace {

struct SmallViewsTest : ::testing::Test {
    varnel_testing::VirtualTime time;
    FreshSettings settings;
};

// Answers only the cancel call, so a prompt holding it has to ask respondsTo before it reports an
// enable tap.
class CancelOnly : public KTApplePencilViewDelegate {
  public:
    bool respondsTo(Op op) const override { return answeredBy<CancelOnly>().contains(op); }
    void apCancel() override { ++cancels; }
    int cancels = 0;
};

class Both : public KTApplePencilViewDelegate {
  public:
    bool respondsTo(Op op) const override { return answeredBy<Both>().contains(op); }
    void apCancel() override { ++cancels; }
    void apDoubleTapEnable() override { ++enables; }
    int cancels = 0, enables = 0;
};

} // namespace

TEST_F(SmallViewsTest, TouchButtonSpringsTo105PercentAndBack) {
    // The test device has no force touch.
    ASSERT_FALSE(forceTouchAvailable());
    auto window = std::make_shared<ui::Window>(Rect{0, 0, 320, 568});
    auto button = ui::make<KT3DTouchButton>(Rect{100, 100, 60, 60});
    EXPECT_FALSE(button->is3DTouchAvailable());
    window->addSubview(button);

    window->sendTouch(ui::TouchPhase::began, {130, 130});
    // The model transform jumps to its target at once while the presentation transform is still on
    // its way, so both are read before the clock moves. After 0.21 s the two agree.
    EXPECT_EQ(button->transform(), AffineTransform::scale(1.05, 1.05));
    EXPECT_LT(button->presentationTransform().a, 1.05);
    time.advance(0.21);
    EXPECT_DOUBLE_EQ(button->presentationTransform().a, 1.05);

    window->sendTouch(ui::TouchPhase::ended, {130, 130});
    EXPECT_TRUE(button->transform().isIdentity());
    time.advance(0.26);
    EXPECT_DOUBLE_EQ(button->presentationTransform().a, 1);
    EXPECT_FALSE(button->isHighlighted());

    // Called directly because the device reports no force touch. Half of 6 gives 1.075, more than
    // the 1.05 of a plain press.
    button->applyForce(3, 6);
    EXPECT_EQ(button->transform(), AffineTransform::scale(1.075, 1.075));
}

TEST_F(SmallViewsTest, PencilPromptRoundsItsCornersAndAsksItsDelegateFirst) {
    struct Case {
        double height, radius;
    };
    // The radius is half the height but at most 26: 52 gives 26, 80 would give 40 and is held at
    // 26, and 40 gives 20.
    for (Case c : {Case{52, 26}, Case{80, 26}, Case{40, 20}}) {
        auto prompt = KTApplePencilView::make(Rect{0, 0, 250, c.height});
        prompt->layoutIfNeeded();
        EXPECT_EQ(prompt->layer().cornerRadius(), c.radius);
        EXPECT_EQ(prompt->effectView()->layer().cornerRadius(), c.radius);
        EXPECT_TRUE(prompt->effectView()->clipsToBounds());
    }
    auto prompt = KTApplePencilView::make(Rect{0, 0, 250, 52});
    ASSERT_TRUE(prompt->contentView());
    ASSERT_TRUE(prompt->titleLabel());
    ASSERT_TRUE(prompt->enableButton());
    ASSERT_TRUE(prompt->cancelButton());
    ASSERT_TRUE(prompt->buttonStackView());
    EXPECT_EQ(prompt->layer().shadowOpacity(), 0.25);
    EXPECT_EQ(prompt->layer().shadowRadius(), 25);

    auto cancelOnly = std::make_shared<CancelOnly>();
    prompt->setDelegate(cancelOnly);
    prompt->enableButton()->sendActions(ui::touchUpInside); // ignored: not answered
    prompt->cancelButton()->sendActions(ui::touchUpInside);
    // A count of exactly one also shows that the earlier enable tap was not passed on as a cancel.
    EXPECT_EQ(cancelOnly->cancels, 1);

    auto both = std::make_shared<Both>();
    prompt->setDelegate(both);
    prompt->enableButton()->sendActions(ui::touchUpInside);
    EXPECT_EQ(both->enables, 1);
    EXPECT_EQ(both->cancels, 0);
}

namespace {

struct Scroll {
    double contentHeight;
    double viewHeight;
    double offsetY;
    double progress;
    double thumbHeight;
    double thumbY;
};

} // namespace

TEST_F(SmallViewsTest, ScrollIndicatorSizesAndPlacesItsThumb) {
    // The track is 100 high. Progress is the offset divided by content height minus view height,
    // so 250 / (1000 − 500) = 0.5, and the 20-high thumb then sits at 0.5 × (100 − 20) = 40.
    // Content shorter than the view makes the divisor negative: −50 / (400 − 500) = 0.5. There the
    // thumb keeps its full 100 and shifts by the progress plus a square root, about 7.57, up to 10
    // either way. Equal heights would divide by zero, and the expected progress is 0.
    const Scroll table[] = {
        {1000, 500, 0, 0, 20, 0},                          // at the top
        {1000, 500, 500, 1, 20, 80},                       // at the bottom: 100 − thumb
        {1000, 500, 250, 0.5, 20, 40},                     //
        {550, 500, 0, 0, 100 * 500 / 550.0, 0},            // 10 % taller: a long thumb
        {400, 500, -50, 0.5, 100, 0.5 + std::sqrt(50.0)},  // shorter, pulled down
        {400, 500, 50, -0.5, 100, -0.5 - std::sqrt(50.0)}, // shorter, pushed up
        {400, 500, -200, 2, 100, 10},                      // clamped at half the minimum
        {400, 500, 200, -2, 100, -10},                     //
        {500, 500, 30, 0, 100, 0},                         // just fills the view: no progress
    };
    auto container = ui::make<ui::View>(Rect{0, 0, 320, 568});
    for (const Scroll& s : table) {
        SCOPED_TRACE(s.contentHeight);
        SCOPED_TRACE(s.offsetY);
        auto scroll = ui::make<ui::ScrollView>(Rect{0, 0, 320, s.viewHeight});
        scroll->setContentSize({320, s.contentHeight});
        auto indicator = KTWatchScrollIndicator::make();
        EXPECT_EQ(indicator->alpha(), 0);
        indicator->attach(scroll, *container, 8, 6);
        EXPECT_FALSE(scroll->showsVerticalScrollIndicator());
        scroll->setContentOffset({0, s.offsetY});
        // The test reports the scroll itself after moving the offset. The results are read from
        // the constraint constants, so no layout pass is needed here.
        indicator->scrollViewDidScroll();
        EXPECT_NEAR(indicator->contentOffset(), s.progress, 1e-9);
        EXPECT_FALSE(std::isnan(indicator->contentOffset()));
        EXPECT_NEAR(indicator->indicatorStdHeightConstraint()->constant(), s.thumbHeight, 1e-9);
        EXPECT_NEAR(indicator->indicatorYConstraint()->constant(), s.thumbY, 1e-9);
        EXPECT_FALSE(indicator->indicatorNoScrollHeightConstraint()->isActive());
        // The container is shared by all rows of the table, so each indicator is taken out before
        // the next row attaches its own.
        indicator->removeFromSuperview();
    }
}

TEST_F(SmallViewsTest, ScrollIndicatorStandsBesideItsScrollView) {
    auto window = std::make_shared<ui::Window>(Rect{0, 0, 320, 568});
    auto container = ui::make<ui::View>(Rect{0, 0, 320, 568});
    window->addSubview(container);
    auto scroll = ui::make<ui::ScrollView>(Rect{0, 0, 320, 568});
    scroll->setContentInset({20, 0, 0, 0});
    scroll->setContentSize({320, 5000});
    container->addSubview(scroll);
    auto indicator = KTWatchScrollIndicator::make();
    indicator->attach(scroll, *container, 8, 6);
    window->layoutIfNeeded();
    // The right edge keeps 6 from the scroll view's edge: 320 − 6 − 4 = 310. The top is the
    // content inset of 20 plus the margin of 8.
    EXPECT_EQ(indicator->frame(), (Rect{310, 28, 4, 100}));
    EXPECT_EQ(indicator->indicatorView()->frame(), (Rect{0, 0, 4, 20}));
    // This comes to 4432, the content height minus the view height, which is progress 1. The
    // 20-high thumb then ends flush with the 100-high track, at 80.
    scroll->setContentOffset({0, 5000 - 568 - 20 + 20});
    indicator->scrollViewDidScroll();
    window->layoutIfNeeded();
    EXPECT_NEAR(indicator->indicatorView()->frame().minY(), 80, 1e-6);
}
