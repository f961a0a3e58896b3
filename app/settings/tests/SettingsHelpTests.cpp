/*
 * Checks the walkthrough pages behind the help buttons, the help menu's popover and the theme
 * settings sent to a watch. Help tests open a real screen, tap, settle the animations and look for
 * a KTWalkThroughView among the screen's direct subviews. The fixture turns off real-time video
 * playback for the duration of each test. The watch test runs a session and a peer over a local
 * socket and reads back what the peer receives.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/interface-kit/HKAlertController.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/settings/KBReorderVC.hpp"
#include "app/settings/SettingsVC.hpp"
#include "app/settings/TableMode.hpp"
#include "app/settings/TableVC.hpp"
#include "app/settings/ThemesVC.hpp"
#include "app/settings/tests/support/SettingsTestSupport.hpp"
#include "app/walkthrough/KTWalkThroughView.hpp"
#include "platform/connectivity/KeyedArchiver.hpp"
#include "platform/connectivity/WatchPeer.hpp"
#include "platform/connectivity/WatchSession.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/media/VideoPlayer.hpp"
#include "platform/ui/PopoverPresentationController.hpp"

using settings_testing::SettingsTest;
using Strings = std::vector<std::string>;

namespace {

class SettingsHelpTest : public SettingsTest {
  protected:
    // defaultOptions is shared by the whole process, so it is changed before any walkthrough
    // exists, and the destructor has to put it back or later tests would run with it.
    SettingsHelpTest() { media::VideoPlayer::defaultOptions().realTime = false; }
    ~SettingsHelpTest() override { media::VideoPlayer::defaultOptions().realTime = true; }

    // The walkthrough laid over `screen`, if one is.
    static std::shared_ptr<KTWalkThroughView> walkthroughOver(ui::ViewController& screen) {
        // Looks only one level deep and returns the first match; null means that no help is
        // showing.
        for (const auto& v : screen.view()->subviews())
            if (auto w = std::dynamic_pointer_cast<KTWalkThroughView>(v)) return w;
        return nullptr;
    }
    // Taps the button as a user would; the walkthrough is gone only after settling.
    void skip(KTWalkThroughView& walkthrough) {
        walkthrough.skipBtn()->sendActions(ui::touchUpInside);
        settle();
    }
};

struct HelpCase {
    const char* screen;
    std::function<std::shared_ptr<ui::ViewController>()> make;
    // Each entry casts the screen to its own type by reference, so a make and tapHelp that do not
    // match throw bad_cast instead of passing silently.
    std::function<void(ui::ViewController&)> tapHelp;
    std::string title, description, video;
};

} // namespace

// The three screens differ only in title, description and video, so one table covers them.
TEST_F(SettingsHelpTest, EachScreensHelpIsOneWalkthroughPageOverTheScreen) {
    const std::vector<HelpCase> cases{
        {"rounding list",
         [] {
             // updateFreq is the mode whose help is titled "Decimal Rounding", whatever its name
             // suggests. The mode is set before the data is loaded, so the rows belong to it.
             auto list = std::make_shared<TableVC>();
             list->setTableMode(TableMode::updateFreq);
             list->loadTableData();
             return list;
         },
         [](ui::ViewController& s) { dynamic_cast<TableVC&>(s).helpBtnTapped(); }, "Decimal Rounding",
         foundation::T("Decimal Rounding Desc"), "decimal"},
        {"themes", [] { return std::make_shared<ThemesVC>(); },
         [](ui::ViewController& s) { dynamic_cast<ThemesVC&>(s).helpBtnTapped(); }, "Dark & Light",
         foundation::T("Theme Desc"), "lightmode"},
        {"keypad editor", [] { return std::make_shared<KBReorderVC>(); },
         [](ui::ViewController& s) { dynamic_cast<KBReorderVC&>(s).helpBtnTapped(); }, "Keypad Layout",
         "Long-press and drag to reorder", "layout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        auto screen = c.make();
        open(screen);
        // Cleared after opening, so the single kind 0 expected below can only come from the help
        // tap.
        feedback->kinds.clear();
        c.tapHelp(*screen);
        settle();
        auto page = walkthroughOver(*screen);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->titles, Strings{c.title});
        EXPECT_EQ(page->descriptions, Strings{c.description});
        EXPECT_EQ(page->videos, Strings{c.video});
        // With one page there is nothing to page through, so the dots are hidden and the skip
        // button reads "Close".
        EXPECT_TRUE(page->pageControl()->isHidden());
        EXPECT_EQ(page->skipBtn()->title(ui::stateNormal), "Close");
        EXPECT_EQ(page->frame(), screen->view()->bounds()) << "covers the screen";
        EXPECT_EQ(feedback->kinds, std::vector<int>{0});
        skip(*page);
        EXPECT_FALSE(walkthroughOver(*screen)) << "closing takes it off the screen";
        // Every case runs in the same application, so each screen is taken down before the next
        // one opens.
        screen->dismiss(false);
        settle();
    }
}

// Runs once with a card and once with modal screens kept full height, because only the card has
// room to grow.
TEST_F(SettingsHelpTest, HelpAndTipsGrowsTheCardWhileTheEightPagesShow) {
    for (const bool keptFullHeight : {false, true}) {
        SCOPED_TRACE(keptFullHeight ? "modal screens kept full height" : "card");
        // Set before the screen is opened, since it decides how the sheet is presented.
        UserDefaultsManager::setIsShowModalFullscreen(keptFullHeight);
        show({0, 0, 390, 844}, "iPhone 14");
        auto vc = std::make_shared<SettingsVC>();
        auto nav = open(vc);
        const auto before = nav->view()->frame();

        vc->helpBtnTapped();
        settle();
        auto menu = std::dynamic_pointer_cast<HKAlertController>(nav->presentedViewController());
        ASSERT_TRUE(menu);
        // The menu is only checked for being there. It is dismissed and the tips are started
        // directly, which leaves the navigation controller free.
        menu->dismiss(false);
        vc->showHelpTips();
        settle();
        auto tips = walkthroughOver(*vc);
        ASSERT_TRUE(tips);
        // Titles, descriptions and videos are parallel lists of eight. Index 2 pairs "Bookmarks"
        // with the "bookmark" video, and index 5 is "custom_rate", whose empty description holds
        // its place so that later pages do not shift.
        EXPECT_EQ(tips->titles->size(), 8u);
        EXPECT_EQ(tips->descriptions->size(), 8u);
        EXPECT_EQ(tips->videos, (Strings{"safari_convert", "scan", "bookmark", "haptic_touch", "quick_action",
                                         "custom_rate", "transaction_fee", "chart"}));
        EXPECT_EQ(tips->titles->at(2), "Bookmarks");
        EXPECT_EQ(tips->descriptions->at(5), "") << "no description for custom rates";
        EXPECT_TRUE(tips->headerLabel()->isHidden());
        EXPECT_EQ(tips->skipBtn()->title(ui::stateNormal), "Close");
        const auto shown = nav->view()->frame();
        // A smaller minY lies higher on the screen, so the grown card starts above its old top
        // edge; a sheet at full height must not move at all.
        if (keptFullHeight)
            EXPECT_EQ(shown, before);
        else
            EXPECT_LT(shown.minY(), before.minY()) << "the card grows to full height";

        skip(*tips);
        EXPECT_FALSE(walkthroughOver(*vc));
        // The margin of 200 points asks for a real return to card height, not a small shift.
        if (keptFullHeight)
            EXPECT_EQ(nav->view()->frame(), before);
        else
            EXPECT_GT(nav->view()->frame().minY(), shown.minY() + 200) << "a card again once it is closed";
        // The card has to grow without writing to the stored preference, which would outlast the
        // walkthrough.
        EXPECT_EQ(UserDefaultsManager::isShowModalFullscreen(), keptFullHeight) << "the user's choice stays";
        // Both passes share one application, so it is reset before the next one sets up its own
        // device and screens.
        ui::Application::shared().reset();
    }
}

TEST_F(SettingsHelpTest, AHelpPopoverTappedAwayFadesAtOnceAndCloses) {
    show({0, 0, 1024, 1366}, "iPad Pro (12.9-inch) (6th generation)");
    auto vc = std::make_shared<SettingsVC>();
    open(vc);
    vc->helpBtnTapped();
    settle();
    auto menu = std::dynamic_pointer_cast<HKAlertController>(presentedOver(*vc));
    ASSERT_TRUE(menu);
    // The rest of the test goes through the popover controller, so any other style ends it here.
    ASSERT_EQ(menu->modalPresentationStyle(), ui::ModalPresentationStyle::popover);
    auto popover = menu->popoverPresentationController();
    auto container = popover->containerView();
    ASSERT_TRUE(container);
    EXPECT_TRUE(popover->attemptInteractiveDismissal());
    // Read before settling, which proves that the fade starts with the tap and does not wait for
    // the dismissal.
    EXPECT_EQ(container->alpha(), 0);
    settle();
    // The menu could be presented by the screen or by its navigation controller, so both must be
    // free.
    EXPECT_FALSE(vc->presentedViewController());
    EXPECT_FALSE(vc->navigationController()->presentedViewController());
}

TEST_F(SettingsHelpTest, ColourPicksAndTheWatchSwitchSendTheWatchItsSettings) {
    auto session = std::make_shared<connectivity::WatchSession>(home.path() / "watch.sock");
    foundation::Shared<connectivity::WatchSession>::Override scopedSession{session};
    // The session has to be active before the peer connects to its socket.
    session->activate();
    auto watch = connectivity::WatchPeer::connect(session->socketPath());
    ASSERT_TRUE(watch);
    // Waits for the next context and digs the theme colour out of the archive under "settings". If
    // no context, archive or dictionary arrives it returns an empty value, so the comparison fails
    // instead of dereferencing null. It is called once after each action that should send.
    const auto received = [&]() -> foundation::PropertyValue {
        auto context = watch->receiveApplicationContext(5);
        const auto* archive = context ? (*context)["settings"].data() : nullptr;
        if (!archive) return {};
        auto settingsSent =
            connectivity::KeyedArchiver::unarchive(*archive).value_or(foundation::PropertyValue{});
        const auto* d = settingsSent.dictionary();
        return d ? d->at("themeColorSelected") : foundation::PropertyValue{};
    };
    // Builds the colour in the form it is sent: a list of red, green, blue and alpha.
    const auto listed = [](const graphics::Color& c) {
        return foundation::PropertyValue(foundation::PropertyList{c.red, c.green, c.blue, c.alpha});
    };

    auto vc = std::make_shared<ThemesVC>();
    open(vc);
    // The steps below toggle the flag, so they only make sense if syncing starts switched on.
    ASSERT_TRUE(UserDefaultsManager::syncColorWithWatchEnabled());
    const auto& presets = ThemeManager::presetColors();
    // Item 3 of section 0 is the preset at index 3.
    vc->didSelectItem(*vc->collectionView(), {0, 3});
    EXPECT_EQ(received(), listed(presets[3]));
    // The watch keeps its own green once the switch is off; the stored flag flips either way.
    vc->watchSyncModeValueChanged();
    EXPECT_EQ(received(), listed(graphics::Color::hsb(0.42, 0.65, 1, 1)));
    vc->didSelectItem(*vc->collectionView(), {0, 5});
    EXPECT_EQ(received(), listed(graphics::Color::hsb(0.42, 0.65, 1, 1))) << "every pick sends";
    vc->watchSyncModeValueChanged();
    // Preset 5 was picked while syncing was off and the green went out in its place; switching on
    // again sends that pick.
    EXPECT_EQ(received(), listed(presets[5]));
}

// The same right-hand button serves two purposes: on a pushed screen it opens help, and on a
// screen opened on its own it closes it.
TEST_F(SettingsHelpTest, PushedUpdateListAndKeypadEditorCarryHelpOnTheirRightButton) {
    auto settingsScreen = std::make_shared<SettingsVC>();
    auto nav = open(settingsScreen);
    auto updates = std::make_shared<TableVC>();
    updates->setTableMode(TableMode::updateFreq);
    updates->loadTableData();
    auto keypad = std::make_shared<KBReorderVC>();
    for (const std::shared_ptr<HKModalViewContoller>& screen :
         std::vector<std::shared_ptr<HKModalViewContoller>>{updates, keypad}) {
        nav->pushViewController(screen, false);
        settle();
        const auto& help = screen->topbarCloseBtn();
        ASSERT_FALSE(help->isHidden());
        help->sendActions(ui::touchUpInside);
        settle();
        auto page = walkthroughOver(*screen);
        ASSERT_TRUE(page);
        skip(*page);
        EXPECT_EQ(nav->topViewController(), screen) << "help leaves the screen open";
        // Back to the settings screen, so the next screen is pushed from the same place.
        nav->popViewController(false);
        settle();
    }

    // Opened on its own, the update list's right button only closes it.
    auto alone = std::make_shared<TableVC>();
    alone->setTableMode(TableMode::updateFreq);
    alone->loadTableData();
    auto aloneNav = open(alone);
    alone->topbarCloseBtn()->sendActions(ui::touchUpInside);
    settle();
    EXPECT_FALSE(walkthroughOver(*alone));
    // With no presenter left, the sheet itself has been closed.
    EXPECT_FALSE(aloneNav->presentingViewController());
}
