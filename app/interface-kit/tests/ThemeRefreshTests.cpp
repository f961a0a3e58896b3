/*
 * Checks how a change of theme settings reaches controllers and which colours come out. A test
 * changes the private settings store, calls the free updateDefaultUI on a controller, then reads
 * the view's background or the journal. The journal is shared by the whole file and lists which
 * screens were refreshed and in what order, so the fixture clears it before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/interface-kit/HKNavigationController.hpp"
#include "app/interface-kit/ViewControllerTheme.hpp"
#include "app/interface-kit/ViewThemeManager.hpp"
#include "app/interface-kit/tests/support/FreshSettings.hpp"
#include "app/preferences/ThemeManager.hpp"

using graphics::Color;

namespace {

std::vector<std::string> journal;

// A screen with a refresh of its own that also runs the inherited one.
class Screen : public ui::ViewController, public ThemeRefreshing {
  public:
    explicit Screen(std::string name) : name_(std::move(name)) {}
    void updateDefaultUI() override {
        // The inherited refresh runs first and the name is noted after it. Calling the free
        // updateDefaultUI here instead would lead back into this override.
        defaultUpdateDefaultUI(*this);
        journal.push_back(name_);
    }

  private:
    std::string name_;
};

struct ThemeRefreshTest : ::testing::Test {
    void SetUp() override { journal.clear(); }
    FreshSettings settings;
};

} // namespace

TEST_F(ThemeRefreshTest, APlainControllerGetsTheBaseColourOfTheEffectiveThemeMode) {
    auto plain = std::make_shared<ui::ViewController>();
    settings.useLightTheme(true);
    updateDefaultUI(*plain);
    EXPECT_EQ(plain->view()->backgroundColor(), (Color{1, 1, 1, 1}));

    settings.useLightTheme(false);
    // Black mode is set together with the dark theme, and the expected base is nearly black, with
    // a brightness of 0.07.
    settings->setIsBlackModeEnabled(true);
    updateDefaultUI(*plain);
    EXPECT_EQ(plain->view()->backgroundColor(), ThemeManager::darkBaseColor());
    EXPECT_DOUBLE_EQ(ThemeManager::darkBaseColor().hsba().brightness, 0.07);

    // Opened from the web extension, the extension's theme mode counts.
    settings->writeBothWithoutStamp(foundation::PropertyValue(true), "isAccessFromSafariExtension");
    // The app's own mode is still dark from the step above, so a white background can only come
    // from the extension's mode.
    settings->setThemeModeForExtensionSelected(1);
    updateDefaultUI(*plain);
    EXPECT_EQ(plain->view()->backgroundColor(), (Color{1, 1, 1, 1}));
}

TEST_F(ThemeRefreshTest, TheMessageReachesTheMostDerivedOverride) {
    auto screen = std::make_shared<Screen>("A");
    // The static type says nothing of ThemeRefreshing, so the refresh has to find the override
    // from the object itself.
    ui::ViewController& asPlain = *screen;
    updateDefaultUI(asPlain);
    EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
}

TEST_F(ThemeRefreshTest, NavigationControllerPassesTheRefreshDownItsStackInOrder) {
    auto nav = std::make_shared<HKNavigationController>(std::make_shared<Screen>("A"));
    nav->pushViewController(std::make_shared<Screen>("B"), false);
    nav->pushViewController(std::make_shared<Screen>("C"), false);
    // Loads the view before its colour is read, so the comparison covers the refresh alone and not
    // the first load.
    nav->view();
    const auto before = nav->view()->backgroundColor();
    // Switches to the opposite of the current mode, so a container that did recolour itself would
    // show a difference.
    settings.useLightTheme(!settings->themeModeSelected());
    updateDefaultUI(*nav);
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(nav->view()->backgroundColor(), before); // its own colours stay as loaded
}

TEST_F(ThemeRefreshTest, NavigationControllerIsABarlessRoundedCard) {
    auto nav = std::make_shared<HKNavigationController>(std::make_shared<Screen>("A"));
    EXPECT_EQ(nav->customTransitioningDelegate(), nullptr);
    nav->view();
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(nav->view()->layer().cornerRadius(), 16);
    // Only the two top corners are rounded, as y grows downwards.
    EXPECT_EQ(nav->view()->layer().maskedCorners(), graphics::minXMinYCorner | graphics::maxXMinYCorner);

    // Set before the second controller is built and loaded; full-screen presentation then leaves
    // its corners square.
    settings->setIsShowModalFullscreen(true);
    auto full = std::make_shared<HKNavigationController>(std::make_shared<Screen>("A"));
    full->view();
    EXPECT_EQ(full->view()->layer().cornerRadius(), 0);
}

TEST_F(ThemeRefreshTest, DeclarativeViewsTakeTheAccentOfTheirColourScheme) {
    // One stored accent gives two colours. Both keep the hue of 0.43, while dark raises the
    // brightness to 1 and light lowers it to 0.4 with a saturation of 0.8.
    settings->setThemeColorSelected(ThemeManager::presetColors()[0]);
    const Color dark = ViewThemeManager::themeColor(ViewThemeManager::ColorScheme::dark);
    EXPECT_NEAR(dark.hsba().brightness, 1, 1e-9);
    EXPECT_NEAR(dark.hsba().hue, 0.43, 1e-9);
    const auto light = ViewThemeManager::themeColor(ViewThemeManager::ColorScheme::light).hsba();
    EXPECT_NEAR(light.hue, 0.43, 1e-9);
    EXPECT_NEAR(light.saturation, 0.8, 1e-9);
    EXPECT_NEAR(light.brightness, 0.4, 1e-9);
}
