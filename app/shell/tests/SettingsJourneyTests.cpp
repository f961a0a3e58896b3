// The settings screens as the user reaches them: the home screen's settings key opens the sheet,
// and every row answers a tap on its title (the whole row is its target), with the pressed
// highlight while the finger is down.
#include <memory>
#include <string>

#include "app/interface-kit/tests/support/KindRecorder.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/settings/KBReorderVC.hpp"
#include "app/settings/MoreOptionVC.hpp"
#include "app/settings/SettingsVC.hpp"
#include "app/settings/TableVC.hpp"
#include "app/settings/ThemesVC.hpp"
#include "app/settings/tests/support/ScriptedMail.hpp"
#include "app/shell/tests/support/ShellTestSupport.hpp"
#include "platform/declarative/tests/support/Pixels.hpp"
#include "platform/mail/MailTransport.hpp"
#include "platform/store/URLOpener.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/AccessibilitySettings.hpp"
#include "platform/ui/ActivityViewController.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PopoverPresentationController.hpp"
#include "platform/ui/Renderer.hpp"

using shell_testing::ShellTest;

namespace {

// Drives the settings sheet by taps and touches on the window and checks the outcome on screen, in
// the stored preferences and in the recorders. Each test starts with openSettings, which shows the
// home screen and opens the sheet from it. From there tapTitle works through titleOf, reveal and
// find: look the row up, scroll it into sight, tap its label. Links and mails end in opener and
// mail, which stand in for the shared services while the fixture lives. Taps are followed by
// settle() before a result is read.
class SettingsJourney : public ShellTest {
  protected:
    RecordedFeedback feedback;
    std::shared_ptr<store::RecordingURLOpener> opener = std::make_shared<store::RecordingURLOpener>();
    // Members are built in the order declared and destroyed in reverse, so each override must stay
    // below the pointer it is given.
    foundation::Shared<store::URLOpener>::Override scopedOpener{opener};
    std::shared_ptr<settings_testing::ScriptedMail> mail = std::make_shared<settings_testing::ScriptedMail>();
    foundation::Shared<mail::MailTransport>::Override scopedMail{mail};
    varnel_testing::ScopedEnv host{"VARNEL_STORE_HOST", "apps.example.com"};
    varnel_testing::ScopedEnv id{"VARNEL_STORE_ID", "123456"};
    // The designer check looks for this handle in the opened address, so the two strings must stay
    // equal.
    varnel_testing::ScopedEnv designer{"VARNEL_DESIGNER_HANDLE", "kt_design"};

    // The settings sheet, opened by the keypad's settings key as the user opens it.
    std::shared_ptr<ui::NavigationController> openSettings(const std::string& device = "iPhone 14") {
        show(device);
        EXPECT_TRUE(window->tapAccessibilityIdentifier("SettingsButton"));
        settle();
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(homeVC->presentedViewController());
        // A function that returns a value can't use ASSERT, so a failure is only recorded here and
        // nav may come back null; callers assert it before they use it.
        EXPECT_TRUE(nav && std::dynamic_pointer_cast<SettingsVC>(nav->topViewController()));
        return nav;
    }

    // Walks the whole tree without stopping at a match, so the last one in subview order wins, the
    // one drawn on top. A hidden view ends the walk for its whole subtree. Null when nothing
    // matches.
    std::shared_ptr<ui::View> find(const std::string& identifier) {
        std::shared_ptr<ui::View> found;
        std::function<void(ui::View&)> walk = [&](ui::View& v) {
            if (v.isHidden()) return;
            if (v.accessibilityIdentifier() == identifier) found = v.selfView();
            for (const auto& s : v.subviews())
                walk(*s);
        };
        walk(*window);
        return found;
    }

    // The view with the identifier, scrolled into sight.
    std::shared_ptr<ui::View> reveal(const std::string& identifier) {
        auto view = find(identifier);
        EXPECT_TRUE(view) << identifier;
        if (!view) return nullptr;
        // Only the nearest enclosing scroll view is moved; the break leaves outer ones where they
        // are.
        for (auto up = view->superview(); up; up = up->superview())
            if (auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(up)) {
                // Not animated, so the offset is final when the callers convert the view's
                // position to window coordinates.
                scroll->scrollRectToVisible(view->convertRectTo(view->bounds(), scroll.get()), false);
                break;
            }
        window->layoutIfNeeded();
        return view;
    }
    // The middle is taken in the view's own coordinates and then converted to the window's: bounds
    // of 100 by 40 at the origin give (50, 20) before the conversion.
    static ui::Point centre(const ui::View& view) {
        return view.convertPointTo({view.bounds().midX(), view.bounds().midY()}, nullptr);
    }

    // The centre of the row's title, in the window.
    ui::Point titleOf(const std::string& row) {
        auto view = reveal(row);
        if (!view) return {};
        // Only direct subviews are searched and the first label counts as the title, so a row that
        // nests its label or puts another one before it would need a change here.
        for (const auto& sub : view->subviews())
            if (auto label = std::dynamic_pointer_cast<ui::Label>(sub)) return centre(*label);
        ADD_FAILURE() << row << " has no title";
        return {};
    }

    // Taps a point and not an identifier, so the row itself has to take a touch that lands on its
    // label.
    void tapTitle(const std::string& row) {
        window->tap(titleOf(row));
        settle();
    }

    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
    // its next line.
    void back() {
        ASSERT_TRUE(window->tapAccessibilityIdentifier("TopBarOtherButton"));
        settle();
    }
};

} // namespace

TEST_F(SettingsJourney, EveryRowAnswersATapOnItsTitle) {
    auto nav = openSettings();
    ASSERT_TRUE(nav);
    auto settings = std::dynamic_pointer_cast<SettingsVC>(nav->topViewController());

    // Navigation rows push their screens.
    tapTitle("MoreOptionsRow");
    EXPECT_EQ(nav->topViewController(), settings->moreOptionVC());
    back();
    tapTitle("KeyboardLayoutRow");
    EXPECT_EQ(nav->topViewController(), settings->kbReorderVC());
    back();
    tapTitle("ThemeRow");
    EXPECT_EQ(nav->topViewController(), settings->themeVC());
    back();
    EXPECT_EQ(nav->topViewController(), settings);

    // A switch row flips its switch.
    const bool sound = settings->soundSwitch()->isOn();
    // Compared with the value read before the tap, so the test holds whichever way the switch
    // starts.
    tapTitle("SoundsRow");
    EXPECT_EQ(settings->soundSwitch()->isOn(), !sound);
    EXPECT_EQ(FeedbackManager::shared().soundEnabled(), !sound);

    // The link rows: the review and gift pages, the feedback mail, the share sheet with the picture.
    tapTitle("WriteAReviewRow");
    tapTitle("GiftRow");
    // Exactly two, in the order tapped: review first, gift second. It also shows that the rows
    // tapped earlier opened no link, and it guards the indexing below.
    ASSERT_EQ(opener->opened.size(), 2u);
    EXPECT_NE(opener->opened[0].find("action=write-review"), std::string::npos);
    EXPECT_NE(opener->opened[1].find("ct="), std::string::npos);
    tapTitle("FeedbackRow");
    ASSERT_EQ(mail->sent.size(), 1u);
    EXPECT_EQ(mail->sent[0].subject, "Varnel: Feedback");
    // Handed to the mail client, the composer goes and the settings show again.
    EXPECT_FALSE(settings->presentedViewController() || nav->presentedViewController());
    tapTitle("ShareRow");
    auto shown = settings->presentedViewController() ? settings->presentedViewController()
                                                     : nav->presentedViewController();
    auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(shown);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->activityItems().size(), 3u);
    EXPECT_TRUE(sheet->activityItems()[0].text);
    ASSERT_TRUE(sheet->activityItems()[2].image);
    EXPECT_EQ(sheet->activityItems()[2].image->size(), (graphics::Size{512, 512}));
    // Ends the share sheet with no activity chosen, so that the next tap meets the settings again.
    sheet->complete(std::nullopt);
    settle();

    // The designer's monogram opens their profile, with its feedback.
    feedback.kinds().clear();
    window->tap(centre(*reveal("DesignerLogoButton")));
    settle();
    ASSERT_FALSE(opener->opened.empty());
    EXPECT_NE(opener->opened.back().find("kt_design"), std::string::npos);
    EXPECT_EQ(feedback.kinds().front(), 17);
}

TEST_F(SettingsJourney, APressedRowShowsItsHighlightUntilTheFingerLifts) {
    auto nav = openSettings();
    ASSERT_TRUE(nav);
    // Comes before the lookup of the row because it scrolls; the spot worked out below would be
    // stale after a later scroll.
    const auto title = titleOf("ShareRow");
    auto row = find("ShareRow");
    // A spot of the row beside its title.
    const auto spot = row->convertPointTo({6, row->bounds().midY()}, nullptr);
    const auto before = declarative_testing::pixel(ui::Renderer::render(*window, 1), spot.x, spot.y);
    window->sendTouch(ui::TouchPhase::began, title, 1);
    // Rendered straight after the touch with no settle(), so the highlight has to be there at
    // once.
    const auto pressed = declarative_testing::pixel(ui::Renderer::render(*window, 1), spot.x, spot.y);
    EXPECT_FALSE(declarative_testing::near(before, pressed)) << "the row shows no highlight";
    // Cancelled and not ended: the press is over without counting as a tap, so the picture
    // compared next is still that of the settings.
    window->sendTouch(ui::TouchPhase::cancelled, title, 1);
    const auto after = declarative_testing::pixel(ui::Renderer::render(*window, 1), spot.x, spot.y);
    EXPECT_TRUE(declarative_testing::near(before, after));
}

TEST_F(SettingsJourney, MoreOptionsRowsOpenTheirListsAndFlipTheirSwitches) {
    auto nav = openSettings();
    ASSERT_TRUE(nav);
    tapTitle("MoreOptionsRow");
    auto more = std::dynamic_pointer_cast<MoreOptionVC>(nav->topViewController());
    ASSERT_TRUE(more);
    tapTitle("UpdateFrequencyRow");
    auto list = std::dynamic_pointer_cast<TableVC>(nav->topViewController());
    ASSERT_TRUE(list);
    // The mode tells which list this table screen was opened for.
    EXPECT_EQ(list->tableMode(), TableMode::updateFreq);
    back();
    const bool bottom = UserDefaultsManager::shared().isInputAtBottom();
    tapTitle("TopInputRowRow");
    EXPECT_EQ(UserDefaultsManager::shared().isInputAtBottom(), !bottom);
    // The switch follows the stored at-bottom value: if that was true before the tap, both must
    // read false after it.
    EXPECT_EQ(more->inputAtTopSwitch()->isOn(), !bottom);
}

TEST_F(SettingsJourney, TheTextSizeStopsAtItsEnds) {
    auto nav = openSettings();
    ASSERT_TRUE(nav);
    tapTitle("KeyboardLayoutRow");
    auto& settings = UserDefaultsManager::shared();
    // Three rounds more than the maximum, so that from a start of zero or above the taps run past
    // the end. A refused tap ends the loop early.
    for (int i = 0; i < KBReorderVC::maximumTextSize + 3; ++i) {
        if (!window->tapAccessibilityIdentifier("stepperIncrease")) break;
        settle();
    }
    // At the largest size: one more tap changes nothing (it used to wrap to the smallest).
    EXPECT_EQ(settings.fontScaleFactor(), KBReorderVC::maximumTextSize);
    ASSERT_TRUE(window->tapAccessibilityIdentifier("stepperDecrease"));
    settle();
    // One step down from the top shows that the extra taps were not counted: a single decrease is
    // enough to leave the maximum.
    EXPECT_EQ(settings.fontScaleFactor(), KBReorderVC::maximumTextSize - 1);
}

TEST_F(SettingsJourney, TheThemeScreensGreenSwitchTintsTheDarkThemeAndBackPlaysItsFeedback) {
    settings->setThemeModeSelected(0);
    auto nav = openSettings();
    ASSERT_TRUE(nav);
    tapTitle("ThemeRow");
    auto themes = std::dynamic_pointer_cast<ThemesVC>(nav->topViewController());
    ASSERT_TRUE(themes);
    // Read before the tint is switched on, as the reference for the comparison below.
    const auto plainDark = ThemeManager::darkBaseColor();
    ASSERT_TRUE(window->tapAccessibilityIdentifier("GreenTintSwitch"));
    settle();
    EXPECT_TRUE(UserDefaultsManager::mysticGreenTintEnabled());
    EXPECT_TRUE(themes->greenSwitch()->isOn());
    EXPECT_NE(ThemeManager::darkBaseColor(), plainDark);
    // Emptied just before going back, so the exact comparison after it sees the feedback of the
    // back button alone.
    feedback.kinds().clear();
    back();
    EXPECT_EQ(feedback.kinds(), std::vector<int>{9});
    EXPECT_TRUE(std::dynamic_pointer_cast<SettingsVC>(nav->topViewController()));
}

TEST_F(SettingsJourney, ThePopoversArrowTakesTheThemeSwitchedInIt) {
    // Starts at 1, the light mode, so the first tap in the loop turns to dark and the second
    // returns to light.
    settings->setThemeModeSelected(1);
    auto nav = openSettings("iPad Pro (12.9-inch)");
    ASSERT_TRUE(nav);
    tapTitle("ThemeRow");
    auto popover = nav->popoverPresentationController();
    ASSERT_TRUE(popover && popover->arrowView());
    // Inside the triangle, and inside the card a little beyond its base.
    const ui::Rect arrow = popover->arrowView()->convertRectTo(popover->arrowView()->bounds(), nullptr);
    const ui::Rect card = nav->view()->convertRectTo(nav->view()->bounds(), nullptr);
    const ui::Point tip{arrow.midX(), arrow.midY()};
    // Picks the card edge next to the arrow and goes 4 points inside. With the arrow's middle at
    // 100 and a card from 120 to 700, whose middle is 410, the point lies at 124; an arrow below
    // the card gives 696.
    const ui::Point inCard{arrow.midX(), arrow.midY() < card.midY() ? card.minY() + 4 : card.maxY() - 4};
    for (bool dark : {true, false}) {
        ASSERT_TRUE(window->tapAccessibilityIdentifier("DarkModeSwitch"));
        settle();
        EXPECT_EQ(settings->themeModeSelected(), dark ? 0 : 1);
        const auto shown = ui::Renderer::render(*window, 1);
        // Both pixels come from the same rendering, so the arrow is compared with the card as it
        // looks now and not with a fixed colour.
        EXPECT_TRUE(declarative_testing::near(declarative_testing::pixel(shown, tip.x, tip.y),
                                              declarative_testing::pixel(shown, inCard.x, inCard.y)))
            << (dark ? "dark" : "light");
    }
}

TEST_F(SettingsJourney, ReduceMotionKeepsTheIconsStillUntilTapped) {
    // The setting is global, so a destructor puts it back even when an ASSERT leaves the test
    // early.
    struct Restore {
        ~Restore() { ui::accessibility::setReduceMotionEnabled(false); }
    } restore;
    // Set before the sheet opens, since what is checked first is how the icons behave when it
    // appears.
    ui::accessibility::setReduceMotionEnabled(true);
    auto nav = openSettings();
    ASSERT_TRUE(nav);
    auto settings = std::dynamic_pointer_cast<SettingsVC>(nav->topViewController());
    auto icon = settings->iconView()->icon();
    // No confetti by itself and no rocking; the icon still fires when tapped.
    EXPECT_EQ(icon->counter(), 0);
    EXPECT_TRUE(settings->toIconView()->canonOnAppear());
    EXPECT_FALSE(settings->twitterIconView()->isRocking());
    window->tap(centre(*reveal("AppIconView")));
    settle();
    EXPECT_EQ(icon->counter(), 1);

    // With motion allowed again, the next settings sheet fires once by itself and the icon rocks.
    ui::accessibility::setReduceMotionEnabled(false);
    settings->dismiss(false);
    settle();
    ASSERT_TRUE(window->tapAccessibilityIdentifier("SettingsButton"));
    settle();
    // The sheet was dismissed and presented again, so the controllers are looked up anew; the
    // earlier pointers belong to the closed one.
    nav = std::dynamic_pointer_cast<ui::NavigationController>(homeVC->presentedViewController());
    ASSERT_TRUE(nav);
    settings = std::dynamic_pointer_cast<SettingsVC>(nav->topViewController());
    // No tap on the icon comes before this, so the count of 1 is from the sheet appearing.
    EXPECT_EQ(settings->iconView()->icon()->counter(), 1);
    EXPECT_TRUE(settings->twitterIconView()->isRocking());
}
