/*
 * Opens the modal screen in a test window and follows it through presentation, resizing, dragging
 * and closing. On the phones it is a card sheet run by a custom presentation controller, and on
 * the pad it is a popover. Each test calls show to choose the device, then open, which presents
 * the screen and lets the animation run out; after that, buttons and touches drive it. Virtual
 * time, fresh settings and recorded feedback belong to the fixture, so the stored full-screen
 * preference and the played kinds can be checked along with the frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/interface-kit/HKDefaultTransitionManager.hpp"
#include "app/interface-kit/HKDefaultTransitionPresentationController.hpp"
#include "app/interface-kit/HKModalPresentation.hpp"
#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/interface-kit/tests/support/FreshSettings.hpp"
#include "app/interface-kit/tests/support/KindRecorder.hpp"
#include "app/interface-kit/tests/support/PresenterWindow.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/Defaults.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Window.hpp"

using graphics::Rect;

namespace {

constexpr const char* kPhone = "iPhone 14";
constexpr const char* kSmallPhone = "iPhone SE (1st generation)";
constexpr const char* kPad = "iPad Pro (12.9-inch) (6th generation)";

struct ModalSheetTest : ::testing::Test, PresenterWindow {
    void open() {
        screen = std::make_shared<HKModalViewContoller>();
        // The navigation controller is kept by the fixture, which lets tests look at the sheet
        // even after it has been dismissed.
        nav = HKModalPresentation::open(screen, *presenter, presenter->view());
        time.advance(1);
    }
    // Gives null when the screen is shown by another kind of presentation controller, so it is of
    // use for the card sheet only.
    std::shared_ptr<HKDefaultTransitionPresentationController> sheet() const {
        return std::dynamic_pointer_cast<HKDefaultTransitionPresentationController>(
            nav->presentationController());
    }
    double height() const { return window->bounds().height(); }
    // A drag on the sheet from `y` below its top, by each of `moves` in turn, then lifted.
    void drag(double y, std::initializer_list<double> moves, bool lift = true) {
        // The top is read once, before the first touch, since the sheet moves under the finger and
        // would shift the later points.
        const double top = nav->view()->frame().minY(), x = 195;
        window->sendTouch(ui::TouchPhase::began, {x, top + y});
        double at = top + y;
        // Each move counts from the starting point and not from the move before it: 20 then 120
        // ends 120 points below the start.
        for (double m : moves)
            window->sendTouch(ui::TouchPhase::moved, {x, at = top + y + m});
        // Without the lift the touch stays down, and the caller must send the ended phase itself.
        if (lift) window->sendTouch(ui::TouchPhase::ended, {x, at});
    }

    varnel_testing::VirtualTime time;
    FreshSettings settings;
    RecordedFeedback feedback;
    std::shared_ptr<HKModalViewContoller> screen;
    std::shared_ptr<ui::NavigationController> nav;
};

} // namespace

TEST_F(ModalSheetTest, ThePhoneGetsTheCardSheetAndThePadAPopover) {
    show(kPhone);
    open();
    ASSERT_EQ(presenter->presentedViewController(), nav);
    EXPECT_EQ(nav->modalPresentationStyle(), ui::ModalPresentationStyle::custom);
    ASSERT_TRUE(sheet());
    auto hk = std::dynamic_pointer_cast<HKNavigationController>(nav);
    ASSERT_TRUE(hk);
    auto manager = std::dynamic_pointer_cast<HKDefaultTransitionManager>(hk->customTransitioningDelegate());
    ASSERT_TRUE(manager);
    EXPECT_EQ(nav->transitioningDelegate(), manager);
    EXPECT_EQ(manager->heightFactorForPortrait(), 1.3);
    EXPECT_EQ(manager->heightFactorForLandscape(), 1.0);
    EXPECT_EQ(feedback.kinds(), (std::vector<int>{8}));
    // Closed without animation, so that nothing of the phone's sheet is still running when the
    // pad's window is shown.
    presenter->dismiss(false);

    show(kPad);
    // The phone's opening was recorded too; clearing it leaves only what the pad plays.
    feedback.kinds().clear();
    open();
    EXPECT_EQ(nav->modalPresentationStyle(), ui::ModalPresentationStyle::popover);
    auto popover = nav->popoverPresentationController();
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->sourceView(), presenter->view());
    // The preferred size and the view's own height must agree at 500.
    EXPECT_EQ(nav->preferredContentSize().height, 500);
    EXPECT_EQ(nav->view()->frame().height(), 500);
    EXPECT_TRUE(screen->isInPopover());
    EXPECT_TRUE(screen->expandBtn()->isHidden());
    EXPECT_TRUE(screen->topbarCloseBtn()->isHidden()); // a pad's popover has no close button
    EXPECT_EQ(screen->view()->backgroundColor(), lighter(ThemeManager::darkBaseColor()));
    EXPECT_EQ(feedback.kinds(), (std::vector<int>{8}));
}

TEST_F(ModalSheetTest, TheCardStandsItsHeightAboveTheBottomOverAnEightyPercentDimming) {
    show(kPhone);
    open();
    // The card's lower edge hangs 15 points below the window: a window 844 high puts the top at 15
    // + 844 - 568 = 291 and the bottom at 859.
    EXPECT_EQ(nav->view()->frame(), (Rect{0, 15 + height() - 568, 390, 568}));
    auto dimming = sheet()->dimmingView();
    EXPECT_EQ(dimming->superview(), sheet()->containerView());
    // The first subview is the rearmost one, so the dimming lies behind the card.
    EXPECT_EQ(sheet()->containerView()->subviews().front(), dimming);
    EXPECT_EQ(dimming->alpha(), 1);
    EXPECT_EQ(dimming->backgroundColor(), graphics::Color::black(0.8));
    EXPECT_TRUE(sheet()->panGesture());
    EXPECT_FALSE(screen->expandBtn()->isHidden());
    EXPECT_EQ(screen->topbarContainerView()->frame().height(), 60);
    EXPECT_EQ(nav->view()->layer().cornerRadius(), 16);
}

TEST_F(ModalSheetTest, OnAFourInchPhoneTheSheetFillsTheScreenWithoutAnExpandButton) {
    show(kSmallPhone);
    open();
    // The screen is exactly as high as the card, so expanding would gain nothing and the button is
    // hidden.
    EXPECT_EQ(nav->view()->frame(), (Rect{0, 0, 320, 568}));
    EXPECT_TRUE(screen->expandBtn()->isHidden());
    EXPECT_EQ(screen->topBarHeightConstraint()->constant(), 60);
}

TEST_F(ModalSheetTest, ExpandAndCollapseStoreThePreferenceOnlyWhenTheUserAsks) {
    show(kPhone);
    open();
    // presentMode names the state that the button leads to, not the present one: a card says
    // fullScreen, and an expanded sheet says normal.
    ASSERT_EQ(screen->presentMode(), HKModalPresentMode::fullScreen);
    screen->expandBtn()->sendActions(ui::touchUpInside);
    time.advance(1);
    EXPECT_TRUE(UserDefaultsManager::isShowModalFullscreen());
    EXPECT_EQ(screen->presentMode(), HKModalPresentMode::normal);
    EXPECT_EQ(nav->view()->frame(), (Rect{0, 0, 390, height()}));
    EXPECT_EQ(nav->view()->layer().cornerRadius(), 0);
    // An expanded sheet cannot be dragged; the gesture comes back on collapse.
    EXPECT_FALSE(sheet()->panGesture()->isEnabled());
    EXPECT_EQ(feedback.kinds().back(), 8);

    // A search field's temporary collapse leaves the preference alone.
    screen->togglePresentMode(false);
    time.advance(1);
    EXPECT_TRUE(UserDefaultsManager::isShowModalFullscreen());
    // A collapsed sheet does not return to its opening frame: its top is at the window's height
    // less 568, without the extra 15, and its height of 578 puts 10 points below the window.
    EXPECT_EQ(nav->view()->frame(), (Rect{0, height() - 568, 390, 578}));
    EXPECT_EQ(nav->view()->layer().cornerRadius(), 16);
    EXPECT_TRUE(sheet()->panGesture()->isEnabled());
    EXPECT_EQ(feedback.kinds().back(), 9);

    // The next sheet opens at the stored height, and its mode collapses it.
    presenter->dismiss(false);
    open();
    // The preference was left on by the temporary collapse, so the new sheet opens expanded.
    EXPECT_EQ(nav->view()->frame(), (Rect{0, 0, 390, height()}));
    EXPECT_EQ(screen->presentMode(), HKModalPresentMode::normal);
    screen->togglePresentMode(true);
    time.advance(1);
    EXPECT_FALSE(UserDefaultsManager::isShowModalFullscreen());
    EXPECT_EQ(screen->presentMode(), HKModalPresentMode::fullScreen);

    // Outside the card sheet nothing happens.
    auto loose = std::make_shared<HKModalViewContoller>();
    loose->togglePresentMode(true);
    // This screen was never presented, so even a request from the user changes neither its mode
    // nor the preference.
    EXPECT_EQ(loose->presentMode(), HKModalPresentMode::fullScreen);
    EXPECT_FALSE(UserDefaultsManager::isShowModalFullscreen());
}

TEST_F(ModalSheetTest, ADragFromTheTopAreaFollowsTheFingerAndClosesAtTwoHundredFifty) {
    show(kPhone);
    open();
    // Starting 200 points below the top: the sheet stays.
    drag(200, {20, 120});
    EXPECT_TRUE(nav->view()->transform().isIdentity());

    drag(30, {20, 120}, false);
    // The first move of 20 points starts the pan, so a finger at 120 has moved it by 120 - 20 =
    // 100. The sheet follows with resistance: 100 / 2.5 + atan(100) is about 41.56 points.
    const double moved = 100; // translation counts from where the pan began
    EXPECT_NEAR(nav->view()->transform().ty, moved / 2.5 + std::atan(moved), 1e-6);
    EXPECT_TRUE(sheet()->isPanningStarted());
    window->sendTouch(ui::TouchPhase::ended, {195, nav->view()->frame().minY()});
    EXPECT_FALSE(sheet()->isPanningStarted());
    // Lifting the finger short of the limit lets the sheet spring back within 0.31 s, and it stays
    // presented.
    time.advance(0.31);
    EXPECT_TRUE(nav->view()->presentationTransform().isIdentity());
    EXPECT_EQ(presenter->presentedViewController(), nav);

    // One point short of the limit: even a full second with the finger held there must not close
    // the sheet.
    drag(30, {20, 120, 269}, false); // 249 points since the pan began
    time.advance(1);
    EXPECT_EQ(presenter->presentedViewController(), nav);
    // Takes the translation to the limit of 250 or past it. The sheet closes on this move, while
    // the finger is still down.
    window->sendTouch(ui::TouchPhase::moved, {195, nav->view()->frame().minY() + 30 + 270});
    time.advance(1);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    window->sendTouch(ui::TouchPhase::ended, {195, 800});
}

TEST_F(ModalSheetTest, AnUpwardDragEndingAboveItsStartSpringsBack) {
    show(kPhone);
    open();
    // The downward part counts 50 - 20 = 30 points, giving 30 / 2.5 + atan(30), about 13.54. The
    // move to -40 leaves the sheet at that offset.
    drag(30, {20, 50, -40}, false);
    EXPECT_NEAR(nav->view()->transform().ty, 30 / 2.5 + std::atan(30.0), 1e-6); // the upward move is ignored
    window->sendTouch(ui::TouchPhase::ended, {195, nav->view()->frame().minY()});
    EXPECT_FALSE(sheet()->isPanningStarted());
    time.advance(0.31);
    EXPECT_TRUE(nav->view()->presentationTransform().isIdentity());
}

TEST_F(ModalSheetTest, CloseCountsAReviewWorthyActionOnceTheSheetIsGone) {
    show(kPhone);
    open();
    auto standard = foundation::Defaults::standard();
    EXPECT_EQ(standard->integerForKey("reviewWorthyActionCount"), 0);
    screen->topbarCloseBtn()->sendActions(ui::touchUpInside);
    EXPECT_EQ(feedback.kinds().back(), 9);
    // The tap alone must not count; the counter goes up once the dismissal has finished.
    EXPECT_EQ(standard->integerForKey("reviewWorthyActionCount"), 0);
    time.advance(0.5);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_EQ(standard->integerForKey("reviewWorthyActionCount"), 1);
    // The dimming view must leave the container as well, or it would remain over the presenter.
    EXPECT_EQ(sheet()->dimmingView()->superview(), nullptr);
}

TEST_F(ModalSheetTest, TheThemeRefreshColoursTheBarAndItsImages) {
    show(kPhone);
    // Chosen before opening, so the colours checked first come from the opening itself and not
    // from a later refresh.
    settings.useLightTheme(true);
    open();
    EXPECT_EQ(screen->view()->backgroundColor(), (graphics::Color{1, 1, 1, 1}));
    EXPECT_EQ(screen->topbarCloseBtn()->titleColor(ui::stateNormal), ThemeManager::tintColor());
    EXPECT_EQ(screen->topbarTitleLabel()->font(), ThemeManager::semiboldFont(16));
    EXPECT_TRUE(screen->topbarDragImageView()->image());
    // The drag image is loaded but kept hidden.
    EXPECT_TRUE(screen->topbarDragImageView()->isHidden());
    EXPECT_TRUE(screen->topbarContainerView()->betaImageView()->image());
    EXPECT_TRUE(screen->expandBtn()->image(ui::stateNormal));
    EXPECT_TRUE(screen->topbarCloseBtn()->backgroundImage(ui::stateHighlighted));
    EXPECT_EQ(screen->topbarCloseBtn()->layer().cornerRadius(), 8);
    EXPECT_TRUE(screen->topbarCloseBtn()->layer().mask());
    EXPECT_EQ(screen->topbarContainerView()->topBar()->borderColor(),
              ThemeManager::elevatedBackgroundColor());
    // The navigation controller passes a later refresh on.
    settings.useLightTheme(false);
    // The refresh is sent to the navigation controller alone, so the new colour on the screen
    // shows that it was handed down.
    updateDefaultUI(*nav);
    EXPECT_EQ(screen->view()->backgroundColor(), ThemeManager::darkBaseColor());
}

TEST_F(ModalSheetTest, ScreensOpenedInsideASheetArePushed) {
    show(kPhone);
    open();
    auto next = std::make_shared<HKModalViewContoller>();
    // The presenter here is the screen inside the sheet, so no second sheet is made: the call
    // returns the navigation controller already in use, with the new screen on top.
    auto same = HKModalPresentation::open(next, *screen);
    time.advance(1);
    EXPECT_EQ(same, nav);
    EXPECT_EQ(nav->topViewController(), next);
}
