/*
 * Drives the themes screen and checks what reaches the stored settings and the visible controls.
 * The fixture's themes() opens the screen as a sheet, so that its grid and switches can be used,
 * and each test then works a control by hand: it sets a switch and calls its handler, or selects a
 * grid item directly. A stored mode that a test depends on is written before the screen opens.
 */
#include <memory>

#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/settings/ColorCell.hpp"
#include "app/settings/ThemesVC.hpp"
#include "app/settings/tests/support/SettingsTestSupport.hpp"
#include "platform/ui/Traits.hpp"

using settings_testing::SettingsTest;

namespace {

class ThemesVCTest : public SettingsTest {
  protected:
    std::shared_ptr<ThemesVC> themes() {
        auto vc = std::make_shared<ThemesVC>();
        open(vc);
        return vc;
    }
    // Reads the flag from the app group store by its key, so the tests check the stored value and
    // not what the green switch shows.
    bool greenTint() { return settings->appGroupDefaults().boolForKey("mysticGreenTintEnabled"); }
};

} // namespace

TEST_F(ThemesVCTest, LightModeClearsExtraDarkAndGreenAndDisablesExtraDark) {
    // Mode 0 is dark and 1 is light. The test starts in dark, where the extra dark switch can be
    // used.
    settings->setThemeModeSelected(0);
    auto vc = themes();
    // Setting the switch and calling its handler are two steps here; the handler gets the switch
    // as its sender.
    vc->blackSwitch()->setOn(true);
    vc->blackModeValueChanged(*vc->blackSwitch());
    vc->greenSwitch()->setOn(true);
    vc->greenModeValueChanged(*vc->greenSwitch());
    EXPECT_TRUE(UserDefaultsManager::isBlackModeEnabled());
    EXPECT_TRUE(greenTint());
    EXPECT_TRUE(vc->blackSwitch()->isEnabled());

    vc->darkSwitch()->setOn(false);
    vc->darkModeValueChanged(*vc->darkSwitch());
    EXPECT_EQ(settings->themeModeSelected(), 1);
    EXPECT_FALSE(UserDefaultsManager::isBlackModeEnabled());
    EXPECT_FALSE(greenTint());
    EXPECT_FALSE(vc->blackSwitch()->isEnabled());
    // Back to dark: nothing comes back by itself.
    vc->darkSwitch()->setOn(true);
    vc->darkModeValueChanged(*vc->darkSwitch());
    EXPECT_FALSE(UserDefaultsManager::isBlackModeEnabled());
    EXPECT_TRUE(vc->blackSwitch()->isEnabled());
    // Only the latest feedback is compared, so whatever the earlier switch changes played does not
    // matter.
    EXPECT_EQ(feedback->kinds.back(), 11);
}

TEST_F(ThemesVCTest, FollowingTheSystemTakesItsStyleAndLocksTheDarkSwitch) {
    settings->setThemeModeSelected(0);
    auto vc = themes();
    vc->systemDarkSwitch()->setOn(true);
    vc->systemDarkModeValueChanged(*vc->systemDarkSwitch());
    EXPECT_TRUE(UserDefaultsManager::followSystemDarkModeEnabled());
    // The test window's style is light.
    EXPECT_EQ(settings->themeModeSelected(), 1);
    EXPECT_FALSE(vc->darkSwitch()->isEnabled());
    EXPECT_FALSE(vc->darkSwitch()->isOn()); // still shows the mode
    // Letting go of the system style unlocks the dark switch again.
    vc->systemDarkSwitch()->setOn(false);
    vc->systemDarkModeValueChanged(*vc->systemDarkSwitch());
    EXPECT_FALSE(UserDefaultsManager::followSystemDarkModeEnabled());
    EXPECT_TRUE(vc->darkSwitch()->isEnabled());
}

TEST_F(ThemesVCTest, TappingASwatchStoresItAndMovesTheMark) {
    auto vc = themes();
    const auto& presets = ThemeManager::presetColors();
    ASSERT_EQ(presets.size(), 12u);
    ASSERT_TRUE(vc->selectedColorIndexpath());
    // Fresh settings put the mark on item 0, so tapping item 5 below is a real move.
    EXPECT_EQ(vc->selectedColorIndexpath()->item(), 0);
    // The pair is section 0, item 5, and the item number is also the index into the presets.
    vc->didSelectItem(*vc->collectionView(), {0, 5});
    EXPECT_EQ(settings->themeColorSelected(), presets[5]);
    EXPECT_EQ(vc->selectedColorIndexpath()->item(), 5);
    auto grid = vc->collectionView();
    auto first = std::dynamic_pointer_cast<ColorCell>(grid->cellForItem({0, 0}));
    auto tapped = std::dynamic_pointer_cast<ColorCell>(grid->cellForItem({0, 5}));
    // A failed cast gives null, so the test stops here before the cells are used.
    ASSERT_TRUE(first && tapped);
    EXPECT_TRUE(first->selectionImageView()->isHidden());
    EXPECT_FALSE(tapped->selectionImageView()->isHidden());
    // The watch flag flips whatever its switch shows.
    const bool before = UserDefaultsManager::syncColorWithWatchEnabled();
    vc->watchSyncModeValueChanged();
    EXPECT_EQ(UserDefaultsManager::syncColorWithWatchEnabled(), !before);
}

TEST_F(ThemesVCTest, SwatchesAreAQuarterOfTheRowAndNeverNarrowerThanThirty) {
    auto vc = themes();
    // No layout pass runs between setting the frame and asking for the size, so the size has to
    // follow the container's current width.
    vc->mainContainerView()->setFrame({0, 0, 320, 400});
    auto size = vc->sizeForItem(*vc->collectionView(), {0, 0});
    // A plain quarter of 320 would be 80; 65 means that some width is taken off the row before it
    // is split.
    EXPECT_DOUBLE_EQ(size.width, 65);
    EXPECT_NEAR(size.height, 65 / 1.77, 1e-9);
    vc->mainContainerView()->setFrame({0, 0, 150, 400});
    size = vc->sizeForItem(*vc->collectionView(), {0, 0});
    // A plain quarter of 150 would be 37.5, above the minimum, so the expected 30 also depends on
    // that deduction.
    EXPECT_DOUBLE_EQ(size.width, 30);
    // 30 / 1.77 is about 16.949, which the tolerance of 0.01 accepts as 16.95.
    EXPECT_NEAR(size.height, 16.95, 0.01);
}
