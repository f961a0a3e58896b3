// The screens that once showed the string table's keys, opened over the composed home screen,
// show the table's English texts, and every text they look up has one.
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/charts/GraphVC.hpp"
#include "app/converter/ConverterVC.hpp"
#include "app/interface-kit/HKModalPresentation.hpp"
#include "app/quick-actions/QAEditCurrencyRounding.hpp"
#include "app/settings/KBReorderVC.hpp"
#include "app/settings/SettingsVC.hpp"
#include "app/settings/TableMode.hpp"
#include "app/settings/TableVC.hpp"
#include "app/settings/ThemesVC.hpp"
#include "app/shell/tests/support/ShellTestSupport.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/media/VideoPlayer.hpp"
#include "platform/ui/ActivityViewController.hpp"
#include "platform/ui/Button.hpp"

using shell_testing::ShellTest;

namespace {

struct KeyScreen {
    const char* name;
    std::function<std::shared_ptr<ui::ViewController>()> make;
    std::function<void(ui::ViewController&)> act; // what brings the texts up, after opening
    std::vector<std::string> shown;               // English texts the screen then shows
};

// Matches substrings, so a key buried in a longer label is found as well as one standing alone.
bool anyContains(const std::vector<std::string>& texts, const std::string& part) {
    for (const auto& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

} // namespace

TEST_F(ShellTest, ScreensThatShowedKeysShowTheTablesTexts) {
    media::VideoPlayer::defaultOptions().realTime = false;
    show("iPhone 14");
    // Clearing after show() keeps what the home screen looked up while it was built out of the
    // check at the end; the popups test covers that by clearing before show(). The expected texts
    // in the table of screens below are looked up after this point, so they come under the same
    // check.
    foundation::StringTable::shared().clear();
    auto T = [](const char* key) { return foundation::T(key); };
    // Every key is searched for on every screen, not just on the one that uses it. "Email Subject"
    // and "Privacy Text" stand in none of the `shown` lists, so for these two only their absence
    // from the screens is checked.
    const std::vector<std::string> keys{"Decimal Rounding Title", "Decimal Rounding Desc", "Theme Desc",
                                        "Keypad Title",           "Auto Decimal Note",     "Facebook Share",
                                        "Email Subject",          "Privacy Text"};
    // Each row holds a factory, not a controller, so a screen is built only when its turn comes in
    // the loop, after the one before it has been dismissed. The casts in `act` are to references:
    // a row whose `make` and `act` disagree about the type throws std::bad_cast.
    const std::vector<KeyScreen> screens{
        {"rounding help",
         [] {
             auto list = std::make_shared<TableVC>();
             // The mode is chosen before the list is opened, so the screen comes up with it
             // already in place.
             list->setTableMode(TableMode::updateFreq);
             return list;
         },
         [](ui::ViewController& s) { dynamic_cast<TableVC&>(s).helpBtnTapped(); },
         {T("Decimal Rounding Title"), T("Decimal Rounding Desc")}},
        {"theme help",
         [] { return std::make_shared<ThemesVC>(); },
         [](ui::ViewController& s) { dynamic_cast<ThemesVC&>(s).helpBtnTapped(); },
         {T("Theme Desc")}},
        {"keypad help",
         [] { return std::make_shared<KBReorderVC>(); },
         [](ui::ViewController& s) { dynamic_cast<KBReorderVC&>(s).helpBtnTapped(); },
         {T("Keypad Title")}},
        {"share sheet",
         [] { return std::make_shared<SettingsVC>(); },
         [](ui::ViewController& s) { dynamic_cast<SettingsVC&>(s).shareApp(); },
         {T("Facebook Share")}},
        {"rounding editor",
         [] { return std::make_shared<QAEditCurrencyRounding>(); },
         {},
         {T("Auto Decimal Note")}},
        {"rate history", [] { return std::make_shared<GraphVC>(); }, {}, {}},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        // `vc` keeps the screen itself at hand, because `act` needs the concrete controller and
        // not what open() returns.
        auto vc = screen.make();
        auto nav = HKModalPresentation::open(vc, *homeVC, homeVC->view());
        settle();
        // The last two rows leave `act` empty, and calling an empty std::function would throw.
        // Their texts are expected as soon as the screen is open.
        if (screen.act) screen.act(*vc);
        settle();
        // The texts come from the whole window and not from the screen's own view, so help or a
        // sheet that `act` presents over the screen is included. The settle() before this gives it
        // time to appear.
        const auto texts = window->accessibleTexts();
        for (const auto& key : keys)
            EXPECT_FALSE(anyContains(texts, key)) << "the key \"" << key << "\" is on screen";
        for (const auto& text : screen.shown)
            EXPECT_TRUE(anyContains(texts, text)) << "\"" << text << "\" is not on screen:\n"
                                                  << ::testing::PrintToString(texts);
        // `name` is a plain character pointer, so it is wrapped in a std::string to compare the
        // characters and not the addresses. This row has no `shown` texts; the button's title is
        // checked here instead, with the two spaces that precede the text.
        if (std::string(screen.name) == "rate history") {
            auto feedback = std::dynamic_pointer_cast<ui::Button>(
                window->viewWithAccessibilityIdentifier("feedbackButton"));
            ASSERT_TRUE(feedback);
            EXPECT_EQ(feedback->title(ui::stateNormal), "  " + T("Send Feedback"))
                << "its label is \"Feedback\"";
        }
        // The next screen is opened from the same homeVC, so this one has to be gone first;
        // otherwise its texts would still be in the window when the next row is checked.
        homeVC->dismiss(false);
        settle();
    }
    // Checked once after the loop, so it covers the lookups of all the rows. Comparing with an
    // empty set, and not just asking whether it is empty, makes a failure print the keys.
    EXPECT_EQ(foundation::StringTable::shared().missingKeys(), std::set<std::string>{})
        << "looked up without a text in the English table";
    media::VideoPlayer::defaultOptions().realTime = true;
}

// The keypad's popups, as the home screen builds them at every start, look up only keys that have
// texts: each view entry's "Open …", the stored actions' titles (a custom rate's own numbers, fees
// that apply and one that does not).
TEST_F(ShellTest, TheKeypadsPopupsHaveTextsForEveryItem) {
    // Stored before show(), since the popups are built with the home screen. The parts between
    // underscores end up in the hints: cr_EUR_USD_1.1 gives "1 EUR = 1.1 USD", tf_1.5_ATM fee
    // gives "Include ATM fee 1.5%", and the zero fee tf_0_Free gives "Free 0% (not applicable)".
    // No hint is listed below for convert_together, so only the missing-key check covers it.
    settings->setStoredQuickActionOrder(
        {"cr_EUR_USD_1.1", "tf_1.5_ATM fee", "tf_0_Free", "convert_together"});
    // Collects over both rounds of the loop, because the five "Open …" hints expected at the end
    // are spread over two window orders, four in the first and one in the second.
    std::vector<std::string> hints;
    for (const std::vector<std::string>& views :
         {std::vector<std::string>{"his_chart", "fav_currency", "exchange_board", "denominations"},
          std::vector<std::string>{"bookmarks_list"}}) {
        settings->setStoredWindowOrder(views);
        // Cleared before show() in each round, so the lookups made while this home screen is built
        // are the ones examined.
        foundation::StringTable::shared().clear();
        show("iPhone 14");
        const auto& keypad = *homeVC->converterVC()->keyboardView();
        for (const auto& key : {keypad.a_settingsBtn(), keypad.a_quickActionBtn(), keypad.a_functionBtn(),
                                keypad.a_equaltoBtn()})
            for (const auto& item : key->items())
                if (item->hintString()) hints.push_back(*item->hintString());
        // An item without a hint is skipped above, but a key it looked up in vain would still turn
        // up here.
        EXPECT_EQ(foundation::StringTable::shared().missingKeys(), std::set<std::string>{})
            << "looked up without a text in the English table";
    }
    for (const char* shown :
         {"Open History Chart", "Open Currencies", "Open Exchange", "Open Cash Denominations",
          "Open Bookmarks", "1 EUR = 1.1 USD", "Include ATM fee 1.5%", "Free 0% (not applicable)"})
        EXPECT_NE(std::find(hints.begin(), hints.end(), shown), hints.end())
            << shown << " among " << ::testing::PrintToString(hints);
}
