#include <gtest/gtest.h>

#include <cmath>

#include "app/converter/tests/support/ScreenTestSupport.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "platform/ui/CollisionBehavior.hpp"
#include "platform/ui/DropSession.hpp"
#include "platform/ui/KeyPress.hpp"

using converter_testing::ScreenTest;

namespace {

TEST_F(ScreenTest, ASavedConversionDropsARibbonOntoTheBackspaceKey) {
    show();
    press({"4", "2"});
    ASSERT_TRUE(screen->saveBookmark());
    auto ribbon = screen->bookmarkNotifyImage();
    ASSERT_TRUE(ribbon);
    EXPECT_EQ(ribbon->superview(), screen->view());
    const auto& key = screen->keyboardView()->backSpaceBtn();
    const double x = key->convertPointTo(key->bounds().center(), screen->view().get()).x;
    // From above the screen down to the panel's bottom, below the status bar.
    EXPECT_EQ(ribbon->frame().minX(), x - 12);
    // The frame already holds the end of the move while the presentation centre tells where the
    // ribbon is drawn, still above the screen. Reading one for the other would miss the animation.
    EXPECT_LT(ribbon->presentationCenter().y, 0);
    EXPECT_NEAR(ribbon->frame().minY(),
                window->windowSafeAreaInsets().top + screen->converterView()->frame().height(), 0.5);
    settle(0.6); // the fall starts 0.2 s after the drop
    ASSERT_TRUE(screen->animator());
    const ui::CollisionBehavior* collision = nullptr;
    for (const auto& b : screen->animator()->behaviors())
        if (auto* c = dynamic_cast<const ui::CollisionBehavior*>(b.get())) collision = c;
    ASSERT_TRUE(collision);
    // Boundaries are looked up by index below, so their number and the identifier at index 1 are
    // pinned first; that one is the ledge's top.
    ASSERT_EQ(collision->boundaries().size(), 3u);
    EXPECT_EQ(collision->boundaries()[1].identifier, "clearButtonCollision2");
    // The ledge's top is level, 27 points long, just above the key's middle.
    const auto& top = collision->boundaries()[1];
    EXPECT_EQ(top.from.y, top.to.y);
    EXPECT_EQ(top.to.x - top.from.x, 27);
    EXPECT_NEAR(top.from.y, key->convertPointTo(key->bounds().center(), screen->view().get()).y - 8, 0.5);

    // Wherever it lands, it ends on the ledge or leaves the screen; a new save replaces it.
    settle(10);
    // Both endings are allowed. If the ribbon has left the screen it has no superview and no
    // position left to check.
    if (ribbon->superview()) {
        EXPECT_LT(ribbon->frame().minY(), top.from.y + 1);
    }
    // Another value is needed, since saving the same untitled conversion twice is refused and
    // would drop no new ribbon.
    press({"7"});
    ASSERT_TRUE(screen->saveBookmark());
    EXPECT_FALSE(ribbon->superview());
    EXPECT_NE(screen->bookmarkNotifyImage(), ribbon);
}

// The argument n gives (n - 10) * 20 degrees a second, in radians: 0 is -200, 9 is -20 and 19 is
// 180. At 10 the formula would give 0 and the ribbon would not turn, so that step has a fixed
// speed instead, equal to 100 degrees a second.
TEST(RibbonSpin, StepsOfTwentyDegreesASecondAndNeverStill) {
    const double degree = M_PI / 180;
    EXPECT_NEAR(ConverterVC::ribbonAngularVelocity(0), -200 * degree, 1e-12);
    EXPECT_NEAR(ConverterVC::ribbonAngularVelocity(9), -20 * degree, 1e-12);
    EXPECT_EQ(ConverterVC::ribbonAngularVelocity(10), 1.7453292519943295);
    EXPECT_NEAR(ConverterVC::ribbonAngularVelocity(19), 180 * degree, 1e-12);
}

TEST_F(ScreenTest, FocusIndicatorShowsWhileAFocusFilterAppliesAndTogglesIt) {
    show();
    const auto& panel = screen->converterView();
    EXPECT_TRUE(panel->focusIndicatorBtn()->isHidden());
    // The flag is written straight into the defaults, so the panel is told to refresh by hand
    // before the button can appear.
    settings->standardDefaults().setBool(true, "isFocusFilterEnabled");
    panel->updateAppearance();
    settle();
    EXPECT_FALSE(panel->focusIndicatorBtn()->isHidden());
    EXPECT_FALSE(panel->focusContainerStackView()->isHidden());
    EXPECT_EQ(panel->focusIndicatorBtn()->titleColor(ui::stateNormal), ThemeManager::accentColor());
    panel->focusIndicatorBtn()->sendActions(ui::touchUpInside);
    // A tap pauses the filter through a second, temporary flag and leaves the button in place; its
    // colour then changes from accent to secondary text at the next updateAppearance().
    EXPECT_FALSE(UserDefaultsManager::shared().isFocusFilterTempEnabled());
    EXPECT_EQ(feedback.kinds().back(), 0);
    panel->updateAppearance();
    EXPECT_EQ(panel->focusIndicatorBtn()->titleColor(ui::stateNormal), ThemeManager::secondaryTextColor());
}

TEST_F(ScreenTest, AColourDroppedOnThePanelBecomesTheThemeColour) {
    show();
    const auto& panel = screen->converterView();
    // Drops are given in window coordinates, so the panel's centre is converted first.
    const auto at = panel->convertPointTo(panel->bounds().center(), window.get());
    // The refused text comes first: drop() must return false for it, and the next drop must still
    // work.
    EXPECT_FALSE(window->drop(ui::DropSession::fromText("not a colour", at)));
    ASSERT_TRUE(window->drop(ui::DropSession::fromText("#1E90FF", at)));
    // Two hex digits for each channel, divided by 255: 1E, 90 and FF, which gives exactly 1 for
    // blue.
    const graphics::Color expected{0x1E / 255.0, 0x90 / 255.0, 1, 1};
    EXPECT_EQ(UserDefaultsManager::shared().themeColorSelected(), expected);
    EXPECT_EQ(UserDefaultsManager::shared().customThemeColor(), expected);
}

TEST_F(ScreenTest, ControlDStandsInForThePencilDoubleTap) {
    show();
    // Both settings are needed: without the first, a double tap shows the support prompt instead
    // of running the chosen action.
    UserDefaultsManager::setIsApplePencilCustomised(true);
    UserDefaultsManager::setApplePencilDoubleTapActionSelected(APDoubleTap::allClear);
    press({"5"});
    ASSERT_TRUE(window->sendKey(ui::KeyPress{"d", ui::modifierControl}));
    settle();
    EXPECT_EQ(screen->model()->inputNumberString(), "0");
    EXPECT_EQ(screen->pencilMessage(), "All Cleared");
}

} // namespace
