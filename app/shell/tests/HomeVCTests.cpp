// The home screen: the camera quick action, the bookmark panel by size, the settings observations
// and the theme walk.
#include "app/interface-kit/ViewControllerTheme.hpp"
#include "app/preferences/KTiCloudKVManager.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/SizeClasser.hpp"
#include "app/shell/tests/support/ShellTestSupport.hpp"
#include "platform/foundation/NotificationCenter.hpp"

using shell_testing::ShellTest;

namespace {

// Records its theme refreshes in a shared log.
class ThemeSpy : public ui::ViewController, public ThemeRefreshing {
  public:
    // The log is borrowed by reference, so the vector has to outlive every refresh that can still
    // reach this spy. Several spies can share one log, which then shows the order of their
    // refreshes.
    ThemeSpy(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void updateDefaultUI() override { log_.push_back(name_); }

  private:
    std::vector<std::string>& log_;
    std::string name_;
};

} // namespace

// show() is the step that adds "cam", so each order is stored before it. An empty order becomes
// {"cam"} and an order without it gets it in front, while {"share", "cam"} stays as it is: a "cam"
// further back is not moved forward.
TEST_F(ShellTest, CameraQuickActionIsInsertedFirstOnlyWhenMissing) {
    struct Case {
        std::vector<std::string> stored, expected;
    };
    for (const auto& c :
         {Case{{}, {"cam"}}, Case{{"share", "currency_rounding"}, {"cam", "share", "currency_rounding"}},
          Case{{"share", "cam"}, {"share", "cam"}}}) {
        settings->setStoredQuickActionOrder(c.stored);
        show();
        EXPECT_EQ(settings->storedQuickActionOrder(), c.expected);
    }
}

// A hidden panel and a missing panel are different results. On the pad the container and the
// converter's delegate exist at each size tried, and only 1366 x 1024 shows the panel; upright,
// 678 wide and 320 wide hide it. The phone has neither container nor delegate, although its window
// is also wider than high.
TEST_F(ShellTest, BookmarkPanelShowsOnlyOnAFullScreenPadInLandscape) {
    const std::string pad = "iPad Pro (12.9-inch)";
    struct Case {
        std::string device;
        std::optional<ui::Size> window;
        bool hasPanel, visible;
    };
    for (const auto& c :
         {Case{pad, ui::Size{1366, 1024}, true, true}, Case{pad, std::nullopt, true, false},
          Case{pad, ui::Size{678, 1024}, true, false}, Case{pad, ui::Size{320, 1366}, true, false},
          Case{"iPhone SE (1st generation)", ui::Size{568, 320}, false, false}}) {
        show(c.device, c.window);
        auto container = homeVC->bookmarkContainerView();
        ASSERT_EQ(container != nullptr, c.hasPanel) << c.device;
        EXPECT_EQ(homeVC->converterVC()->delegate() != nullptr, c.hasPanel);
        // The phone case ends here, since the remaining checks read the panel.
        if (!container) continue;
        EXPECT_EQ(!container->isHidden(), c.visible) << c.window.value_or(ui::Size{}).width;
        // The screen's longer side is fixed at its first use in the process.
        const double width = SizeClasser::isLargeIPadPro() ? 415.3 : 360.3;
        // The constraint keeps its full constant while the panel is hidden, so the constant alone
        // does not tell whether the panel takes up room. With 415.3, a visible panel in a 1366
        // wide window leaves 950.7 for the converter; a hidden one leaves the full width.
        EXPECT_DOUBLE_EQ(homeVC->bookmarkWidthConstraint()->constant(), width);
        // The converter takes the rest of the width.
        double converterWidth = homeVC->calculatorContainerView()->bounds().size.width;
        EXPECT_NEAR(converterWidth, window->bounds().size.width - (c.visible ? width : 0), 0.01);
    }
    // The window size is set through a free function, outside the fixture's members, so it is
    // cleared here to keep it from reaching a later test.
    device::setWindowSize(std::nullopt);
}

TEST_F(ShellTest, ObservedSettingsRefreshOnEveryAssignmentEvenUnchanged) {
    show();
    std::vector<std::string> log;
    homeVC->present(std::make_shared<ThemeSpy>(log, "sheet"), false);
    settle();
    // Presenting the sheet may refresh it already; clearing the log afterwards leaves only the
    // refreshes caused below.
    log.clear();
    // Each setter gets back the value it just returned, so a setter that skipped equal values
    // would leave the log short. Three assignments and two notifications make the five entries
    // expected.
    settings->setThemeModeSelected(settings->themeModeSelected());
    settings->setThemeColorSelected(settings->themeColorSelected());
    settings->setIsFocusFilterTempEnabled(settings->isFocusFilterTempEnabled());
    foundation::NotificationCenter::defaultCenter().post(HomeVC::contentSizeCategoryDidChange);
    foundation::NotificationCenter::defaultCenter().post(std::string(kSyncSettingsFromiCloudNotification));
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(log.size(), 5u);
    // The input row and the keypad are laid out again even when their settings did not change.
    for (auto set : {+[](UserDefaultsManager& s) { s.setIsInputAtBottom(s.isInputAtBottom()); },
                     +[](UserDefaultsManager& s) { s.setStoredBasicKeypadOrder(s.storedBasicKeypadOrder()); },
                     +[](UserDefaultsManager& s) {
                         s.setIsCurrencySmartRoundingEnabled(s.isCurrencySmartRoundingEnabled());
                     }}) {
        // Layout is finished first to clear the flag. Otherwise a flag left by the previous setter
        // would satisfy the last check without this setter doing anything.
        window->layoutIfNeeded();
        ASSERT_FALSE(homeVC->converterVC()->view()->needsLayout());
        set(*settings);
        EXPECT_TRUE(homeVC->converterVC()->view()->needsLayout());
    }
}

// The child is added before the other screen is presented, yet the presented one is refreshed
// first, so the order comes from the walk and not from the order of setup. Comparing the whole log
// also shows that neither is visited twice.
TEST_F(ShellTest, ThemeWalkReachesThePresentedScreenThenEveryChildInOrder) {
    show();
    std::vector<std::string> log;
    auto child = std::make_shared<ThemeSpy>(log, "child");
    homeVC->addChild(child);
    homeVC->present(std::make_shared<ThemeSpy>(log, "presented"), false);
    settle();
    log.clear();
    settings->setThemeModeSelected(1);
    EXPECT_EQ(log, (std::vector<std::string>{"presented", "child"}));
    EXPECT_EQ(homeVC->preferredStatusBarStyle(), ui::StatusBarStyle::defaultStyle);
}

TEST_F(ShellTest, RotationCoverHidesTheSizeTransitionOnly) {
    show("iPad Pro (12.9-inch)");
    EXPECT_FALSE(homeVC->hasRotationView());
    window->transitionToSize(ui::Size{1366, 1024});
    ASSERT_TRUE(homeVC->hasRotationView());
    EXPECT_EQ(homeVC->rotationView()->alpha(), 0);
    // The last subview is drawn in front of its siblings, so the cover has to be last to lie over
    // the rest of the home screen.
    EXPECT_EQ(homeVC->view()->subviews().back(), homeVC->rotationView());
    device::setWindowSize(std::nullopt);
}

// The first change to dark comes before the follow setting is on and must leave mode 1 alone; the
// same change afterwards switches to mode 0.
TEST_F(ShellTest, FollowsTheDesktopAppearanceWhenAsked) {
    show();
    settings->setThemeModeSelected(1);
    window->setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
    settle();
    EXPECT_EQ(settings->themeModeSelected(), 1);
    settings->standardDefaults().setBool(true, SettingsKey::followSystemDarkModeEnabled);
    // The window is still dark from the first half, so it goes to light first; setting dark again
    // directly would be no change of appearance.
    window->setUserInterfaceStyle(ui::UserInterfaceStyle::light);
    window->setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
    settle();
    EXPECT_EQ(settings->themeModeSelected(), 0);
}
