/*
 * Drives the settings screen and its confetti icon through their public methods, then checks the
 * labels, stored preferences, navigation stack and recorded feedback that result. Both fixtures
 * build on the shared settings fixture: one overrides the app version before a screen is made, the
 * other makes an icon and moves the test clock by hand. The screen tests open a controller and
 * call its action methods directly, settling after each push or pop. The icon tests make the icon
 * appear or tap it, then step time past the firing period to see what is released.
 */
#include <cmath>
#include <memory>
#include <string>

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/settings/ConfettiIconView.hpp"
#include "app/settings/FromUIKit.hpp"
#include "app/settings/SettingsVC.hpp"
#include "app/settings/TableVC.hpp"
#include "app/settings/tests/support/SettingsTestSupport.hpp"
#include "packages/confetti/ConfettiRandom.hpp"
#include "platform/declarative/tests/support/Pixels.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/store/AppVersion.hpp"

using settings_testing::SettingsTest;

namespace {

class SettingsVCTest : public SettingsTest {
  protected:
    // The build comes first and the version second, which is why the label reads "Version 3.1
    // (Build 42)".
    std::shared_ptr<store::AppVersion> version = std::make_shared<store::AppVersion>("42", "3.1");
    // Declared after `version`, since members are initialised in order and the override takes the
    // finished object.
    foundation::Shared<store::AppVersion>::Override scopedVersion{version};
};

class ConfettiIconTest : public SettingsTest {
  protected:
    std::shared_ptr<FromUIKit> from = std::make_shared<FromUIKit>();
    std::shared_ptr<ConfettiIconView> icon =
        ConfettiIconView::make(from, std::make_shared<ConfettiRandom>(9));
    // Advances the clock in ticks of 0.05 s and drains after each, so that work due at one tick
    // runs before the next. The 1e-9 keeps rounding in the running sum from adding a tick:
    // step(0.1) makes two, at t = 0 and t = 0.05.
    void step(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) {
            time.advance(0.05);
            drain();
        }
    }
};

} // namespace

TEST_F(SettingsVCTest, ShowsTheVersionAndTheSwitchesAndWritesTheirFlips) {
    auto vc = std::make_shared<SettingsVC>();
    open(vc);
    EXPECT_EQ(vc->verLabel()->text(), "Version 3.1 (Build 42)");
    EXPECT_FALSE(vc->soundSwitch()->isOn());
    // The handler is called without moving the switch, so it has to turn the off state into on by
    // itself.
    vc->soundValueChanged();
    EXPECT_TRUE(FeedbackManager::shared().soundEnabled());
    EXPECT_TRUE(settings->appGroupDefaults().boolForKey("Feedback.enabled"));
    EXPECT_EQ(feedback->kinds.back(), 16);

    // The starting value is read, not assumed. The switch means "shown" while the preference means
    // "hidden", so one is the inverse of the other.
    const bool hidden = UserDefaultsManager::isStatusBarHidden();
    EXPECT_EQ(vc->statusBarSwitch()->isOn(), !hidden);
    vc->statusBarValueChanged();
    EXPECT_EQ(UserDefaultsManager::isStatusBarHidden(), !hidden);
    // The icon's dark flag follows the theme at every refresh.
    settings->setThemeModeSelected(1);
    vc->updateDefaultUI();
    EXPECT_FALSE(vc->toIconView()->isDarkInterface());
    settings->setThemeModeSelected(0);
    vc->updateDefaultUI();
    EXPECT_TRUE(vc->toIconView()->isDarkInterface());
    EXPECT_TRUE(vc->applePencilOptionUIStackView()->isHidden());
}

// The designer's monogram and the app's wordmark are drawn in ink that stands out from the
// screen's background, dark or light (the wordmark's artwork alone is pale).
TEST_F(SettingsVCTest, TheMonogramAndTheWordmarkStandOutOnEitherTheme) {
    auto vc = std::make_shared<SettingsVC>();
    open(vc);
    // The weights add up to 1, so black gives 0 and white gives 1, and a gap above 0.5 is more
    // than half the range.
    const auto luminance = [](const graphics::Color& c) {
        return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue;
    };
    for (int mode : {0, 1}) {
        settings->setThemeModeSelected(mode);
        vc->updateDefaultUI();
        const double background = luminance(vc->view()->backgroundColor().value_or(graphics::Color::black()));
        for (const auto& view : {vc->designerImageView(), vc->quondelWrdmarkImageView()}) {
            ASSERT_TRUE(view && view->image()) << "theme " << mode;
            const auto& image = *view->image();
            // The ink: the most opaque pixel of the drawing.
            graphics::Color ink{0, 0, 0, 0};
            // Half-unit steps also sample between whole points, where a thin stroke may lie. An
            // image with no drawn pixel leaves the alpha at 0 and fails the next check.
            for (double y = 0; y < image.size().height; y += 0.5)
                for (double x = 0; x < image.size().width; x += 0.5)
                    if (auto c = declarative_testing::pixel(image, x, y); c.alpha > ink.alpha) ink = c;
            EXPECT_GT(ink.alpha, 0.9) << "theme " << mode;
            EXPECT_GT(std::abs(luminance(ink) - background), 0.5) << "theme " << mode;
        }
    }
}

TEST_F(SettingsVCTest, SubScreensAreMadeOnceAndPushedEachTime) {
    auto vc = std::make_shared<SettingsVC>();
    auto nav = open(vc);
    ASSERT_TRUE(nav);
    vc->moreOptionBtnTapped();
    settle();
    // Kept to compare by pointer: the second tap must push this same object, not an equal new one.
    const auto first = vc->moreOptionVC();
    EXPECT_EQ(nav->topViewController(), first);
    nav->popViewController(false);
    settle();
    vc->moreOptionBtnTapped();
    settle();
    EXPECT_EQ(vc->moreOptionVC(), first);
    EXPECT_EQ(nav->topViewController(), first);
    nav->popViewController(false);
    settle();
    vc->colorBtnTapped();
    settle();
    EXPECT_EQ(nav->topViewController(), vc->themeVC());
    nav->popViewController(false);
    settle();
    vc->applePencilBtnTapped();
    settle();
    // The pencil options share the general list controller, so the mode is what tells which list
    // was pushed.
    auto list = std::dynamic_pointer_cast<TableVC>(nav->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->tableMode(), TableMode::applePencilOption);
    EXPECT_EQ(feedback->kinds.back(), 8);
}

TEST_F(ConfettiIconTest, ATapFiresElevenBurstsAndTapsWaitASecond) {
    icon->appear();
    EXPECT_EQ(icon->counter(), 0); // the host did not ask to fire on appearance
    icon->tap();
    EXPECT_EQ(feedback->kinds, std::vector<int>{8});
    EXPECT_EQ(icon->scale(), 1.1);
    icon->tap(); // ignored while firing
    EXPECT_EQ(icon->counter(), 1);
    step(0.1);
    EXPECT_EQ(icon->scale(), 1);
    // The clock now stands 0.95 s after the tap, still inside the second. The next step takes it
    // to 1.10 s.
    step(0.85);
    EXPECT_FALSE(icon->enableTap());
    step(0.15);
    EXPECT_TRUE(icon->enableTap());
    // The eleven bursts belong to one count of the counter; the ignored tap added neither bursts
    // nor feedback.
    EXPECT_EQ(icon->cannon()->animateCount(), 11);
    EXPECT_EQ(icon->cannon()->burstsOnShow().front().pieces().size(), 1u);
    EXPECT_EQ(feedback->kinds.size(), 1u);
}

TEST_F(ConfettiIconTest, FiresOnceByItselfUnlessMotionIsReduced) {
    from->setCanonOnAppear(true);
    icon->isReduceMotionEnabled = [] { return true; };
    icon->appear();
    EXPECT_EQ(icon->counter(), 0);
    // With motion reduced the request is not used up, so the next icon made from the same host
    // still finds it.
    EXPECT_TRUE(from->canonOnAppear());

    auto other = ConfettiIconView::make(from, std::make_shared<ConfettiRandom>(1));
    other->appear();
    EXPECT_EQ(other->counter(), 1);
    EXPECT_EQ(other->scale(), 1); // no pop and no feedback
    EXPECT_TRUE(feedback->kinds.empty());
    // The host's flag is cleared once the firing time has passed, so appearing again does not fire
    // and the counter stays at 1.
    step(1.05);
    EXPECT_FALSE(from->canonOnAppear());
    other->appear();
    EXPECT_EQ(other->counter(), 1);
}
