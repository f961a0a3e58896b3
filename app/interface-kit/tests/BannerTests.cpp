/*
 * Checks the message banner of a view controller, from its hidden start through showing, auto-hide
 * and dismissal, and then the wording of relative times. The banner's state is read from two
 * values: the constant of its bottom constraint, 120 when hidden and -10 when shown, and its
 * alpha. On hiding, the constant changes at once while alpha reads 0 after a 0.3 s animation, so
 * tests advance virtual time by 0.31 s before checking it.
 */
#include <gtest/gtest.h>

#include "app/interface-kit/HKViewController.hpp"
#include "app/interface-kit/TimeAgo.hpp"
#include "app/interface-kit/tests/support/FreshSettings.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/VisualEffectView.hpp"
#include "platform/ui/Window.hpp"

using graphics::Color;

namespace {

struct BannerTest : ::testing::Test {
    // The device is set before the window is created, since the tests count on iPhone 14 measures.
    // The final layout pass gives the banner a real frame before the first check.
    void SetUp() override {
        device::setCurrent(*device::profileNamed("iPhone 14"));
        window = std::make_shared<ui::Window>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    // The application object is shared by the whole process, so it is reset to keep one test's
    // state out of the next.
    void TearDown() override { ui::Application::shared().reset(); }

    const HKMessageBanner& banner() const { return screen->messageBanner(); }
    double bottom() const { return banner().messageBottomConstraint()->constant(); }
    double alpha() const { return banner().messageView()->alpha(); }

    varnel_testing::VirtualTime time;
    FreshSettings settings;
    std::shared_ptr<HKViewController> screen = std::make_shared<HKViewController>();
    std::shared_ptr<ui::Window> window;
};

} // namespace

TEST_F(BannerTest, StartsHiddenBelowTheSafeArea) {
    ASSERT_TRUE(banner().messageView());
    EXPECT_EQ(alpha(), 0);
    EXPECT_EQ(bottom(), 120);
    // The safe area ends at 844 - 34 = 810, and the banner's top edge must lie below that.
    EXPECT_GT(banner().messageView()->frame().minY(), window->bounds().height() - 34);
    // On a 390 wide window this is 350, which leaves 40 points for the two sides together.
    EXPECT_EQ(banner().messageView()->frame().width(), window->bounds().width() - 40);
}

TEST_F(BannerTest, AutoHideAfterTwoSecondsRestartedByEachMessage) {
    screen->showMessage("Saved!", false, true, false);
    EXPECT_EQ(alpha(), 1);
    EXPECT_EQ(bottom(), -10);
    EXPECT_EQ(banner().messageLabel()->text(), "Saved!");
    time.advance(1.5);
    screen->showMessage("Bookmark added", false, true, false);
    // The clock now stands at 3.4 s. The first message's hide would have come at 2 s, so a visible
    // banner proves that the second message, shown at 1.5 s, replaced that timer.
    time.advance(1.9);
    EXPECT_EQ(bottom(), -10);
    EXPECT_EQ(alpha(), 1);
    // Now at 3.6 s, just past the second message's deadline of 1.5 + 2 = 3.5 s.
    time.advance(0.2); // 2 s after the second message
    EXPECT_EQ(bottom(), 120);
    time.advance(0.31);
    EXPECT_EQ(alpha(), 0);
}

TEST_F(BannerTest, AMessageArrivingWhileTheBannerHidesStaysVisible) {
    screen->showMessage("Error", true, true, false);
    time.advance(2.1); // the hide has begun and runs for 0.3 s
    EXPECT_EQ(bottom(), 120);
    // Arrives about 0.1 s into the 0.3 s hide. The end of the interrupted hide must not take the
    // new message away, so the checks follow a full second later.
    screen->showMessage("Saved!", false, false, false);
    time.advance(1);
    EXPECT_EQ(alpha(), 1);
    EXPECT_EQ(bottom(), -10);
    // Five times the auto-hide delay, to show that no timer is left over from the first message,
    // which had asked for one.
    time.advance(10); // no auto-hide asked
    EXPECT_EQ(alpha(), 1);
    screen->hideMessage();
    time.advance(0.31);
    EXPECT_EQ(alpha(), 0);
}

// The optional kind has three states: false for a plain message, true for an error, and empty for
// a third tint. The error tint is the same in both themes, while the plain one goes from half
// black in light to fully transparent in dark.
TEST_F(BannerTest, KindsColourTheTintAndTheContentIsWhite) {
    struct Case {
        std::optional<bool> kind;
        bool light;
        Color tint;
    };
    for (Case c : {Case{false, true, Color::black(0.5)}, Case{false, false, Color::black(0)},
                   Case{true, true, Color{1, 0.22, 0.22, 0.8}}, Case{true, false, Color{1, 0.22, 0.22, 0.8}},
                   Case{std::nullopt, true, Color::black(0.7)}}) {
        // The theme is set before the message, so the tint chosen on showing can be compared with
        // that theme.
        settings.useLightTheme(c.light);
        screen->showMessage("x", c.kind, true, false);
        EXPECT_EQ(banner().messageBGView()->backgroundColor(), c.tint);
        EXPECT_EQ(banner().messageLabel()->textColor(), (Color{1, 1, 1, 1}));
        EXPECT_TRUE(banner().messageDismissBtn()->image(ui::stateNormal));
    }
    // The blur follows the theme mode on the next refresh.
    settings.useLightTheme(true);
    // Changing the setting is followed by an explicit refresh, because the blur style and the
    // screen's background are checked without showing another message.
    updateDefaultUI(*screen);
    EXPECT_EQ(banner().blurredEffectMessageView()->effect(), ui::VisualEffectView::BlurStyle::light);
    EXPECT_EQ(screen->view()->backgroundColor(), (Color{1, 1, 1, 1}));
    settings.useLightTheme(false);
    updateDefaultUI(*screen);
    EXPECT_EQ(banner().blurredEffectMessageView()->effect(),
              ui::VisualEffectView::BlurStyle::systemUltraThinMaterial);
}

TEST_F(BannerTest, ActivityHidesTheCrossAndTheCrossHidesTheBanner) {
    screen->showMessage("Loading", std::nullopt, false, true);
    EXPECT_TRUE(banner().messageDismissBtn()->isHidden());
    EXPECT_TRUE(banner().messageActivityView()->isAnimating());
    // Replaces the loading message without hiding the banner first; the cross has to come back and
    // the indicator has to stop.
    screen->showMessage("Done", std::nullopt, false, false);
    EXPECT_FALSE(banner().messageDismissBtn()->isHidden());
    EXPECT_FALSE(banner().messageActivityView()->isAnimating());
    banner().messageDismissBtn()->sendActions(ui::touchUpInside);
    time.advance(0.31);
    EXPECT_EQ(alpha(), 0);
}

// Runs a short and a wrapping text through the same banner, so the second pass also covers a
// change of text while it is visible.
TEST_F(BannerTest, TheCrossStandsAtTheTrailingEndWhateverTheText) {
    for (const char* text : {"Saved!", "A message long enough to wrap onto a second line of the banner"}) {
        screen->showMessage(text, false, false, false);
        time.advance(1);
        window->layoutIfNeeded();
        const auto& cross = *banner().messageDismissBtn();
        const auto& stack = *cross.superview();
        // Converted into the stack's coordinates so that the two trailing edges can be compared
        // directly; half a point is allowed for rounding.
        const ui::Rect frame = cross.convertRectTo(cross.bounds(), &stack);
        EXPECT_NEAR(frame.maxX(), stack.bounds().maxX(), 0.5) << text;
        // The long text must not squeeze the cross, nor the short one stretch it.
        EXPECT_NEAR(frame.width(), cross.intrinsicContentSize().width, 0.5) << text;
        EXPECT_TRUE(banner().messageLabel()->showsWholeText()) << text;
    }
}

TEST_F(BannerTest, CornersAndABannerThatWasNeverBuilt) {
    screen->showMessage("x", false, false, false);
    window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(banner().messageView()->layer().cornerRadius(), 6.4);
    EXPECT_TRUE(banner().messageView()->layer().mask());
    // Last among the subviews means drawn on top of the screen's other content.
    EXPECT_EQ(screen->view()->subviews().back(), banner().messageView());

    // This controller's view is never asked for, so there is no banner to update. Both calls must
    // return quietly and must not load the view as a side effect.
    auto unloaded = std::make_shared<HKViewController>();
    unloaded->showMessage("x", true, true, false);
    unloaded->hideMessage();
    EXPECT_FALSE(unloaded->isViewLoaded());
}

TEST(TimeAgoTest, JustNowWithinAMinuteElseTheRelativeTime) {
    // Created before now is read, so that no real time passes between the date and the checks and
    // 59 s stays exactly 59 s.
    varnel_testing::VirtualTime time;
    const foundation::Date now = foundation::Date::now();
    EXPECT_EQ(timeAgoSinceNow(now.addingTimeInterval(-59)), "Just now");
    // A date up to 30 s in the future counts as just now too.
    EXPECT_EQ(timeAgoSinceNow(now.addingTimeInterval(30)), "Just now");
    EXPECT_EQ(timeAgoSinceNow(now.addingTimeInterval(-61)), "1 minute ago");
    EXPECT_EQ(timeAgoSinceNow(now.addingTimeInterval(-3 * 3600)), "3 hours ago");
    // Two days and one minute: the remainder is dropped.
    EXPECT_EQ(timeAgoSinceNow(now.addingTimeInterval(-2 * 86400 - 60)), "2 days ago");
    // From here on the wording follows the German locale; the same 61 s now read "vor 1 Minute".
    varnel_testing::PinnedLocale german("de_DE");
    EXPECT_EQ(timeAgoSinceNow(now.addingTimeInterval(-61)), "vor 1 Minute");
}
