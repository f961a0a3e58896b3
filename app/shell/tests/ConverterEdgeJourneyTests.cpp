// The converter's answers at the edges, met as the user meets them in the composed app: an input
// without a value, fees that are no fees, infinity, the group conversion this desktop cannot start,
// and the board's age after a download.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/pickers/ExchangeBoardVC.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/quick-actions/QACell.hpp"
#include "app/quick-actions/QuickActionVC.hpp"
#include "app/shell/tests/support/ConverterJourney.hpp"
#include "platform/ui/LayoutFaults.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Renderer.hpp"

using shell_testing::ConverterJourneyTest;
using shell_testing::visible;

namespace {

class EdgeJourneyTest : public ConverterJourneyTest {
  protected:
    // The list of custom actions, opened by its key.
    std::shared_ptr<QuickActionVC> openActionList() {
        EXPECT_TRUE(window->tapAccessibilityIdentifier("CustomActionsButton"));
        settle();
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(homeVC->presentedViewController());
        return nav ? std::dynamic_pointer_cast<QuickActionVC>(nav->topViewController()) : nullptr;
    }
    // Taps the tile of the stored code (the list may have put others before it).
    void tapTile(QuickActionVC& list, const std::string& code) {
        const auto codes = settings->storedQuickActionOrder();
        const auto at = std::find(codes.begin(), codes.end(), code);
        ASSERT_NE(at, codes.end()) << code;
        auto cell = list.collectionView()->cellForItem({0, static_cast<int>(at - codes.begin())});
        ASSERT_TRUE(cell);
        window->tap(centre(*cell));
        settle();
    }
    bool feeIsOn() { return settings->appGroupDefaults().boolForKey(SettingsKey::showTaxValue); }
    double storedFee() { return settings->appGroupDefaults().doubleForKey(SettingsKey::taxValue); }
};

} // namespace

// "9÷0" and a chain past the engine's depth have no value: the input row shows none, the output
// row no amount (never the last input's), and Return saves nothing. An unfinished "12+" keeps
// converting 12.
TEST_F(EdgeJourneyTest, AnExpressionWithoutAValueShowsNoAmountAndReturnSavesNothing) {
    show();
    type("9/");
    EXPECT_EQ(panel().inputLabel()->text(), "9");
    EXPECT_FALSE(output().empty());
    type("0");
    EXPECT_EQ(panel().inputExpressionLabel()->text(), "9 ÷ 0");
    EXPECT_EQ(panel().inputLabel()->text(), "");
    EXPECT_EQ(output(), "");
    EXPECT_FALSE(panel().outputLabel()->resultAsDouble());
    type("{return}");
    EXPECT_TRUE(saved().empty());
    EXPECT_EQ(converter().messageBanner().messageLabel()->text(), "Error");
    type("{backspace}");
    EXPECT_EQ(panel().inputLabel()->text(), "9");
    EXPECT_FALSE(output().empty());

    type("{escape}12+");
    EXPECT_EQ(panel().inputLabel()->text(), "12");
    ASSERT_TRUE(panel().outputLabel()->resultAsDouble());
    EXPECT_DOUBLE_EQ(*panel().outputLabel()->resultAsDouble(), 12 * 0.9);

    // 1000 terms still add up; the 1001st is past the engine's depth.
    std::string chain = "{escape}1";
    for (int term = 1; term < 1000; ++term)
        chain += "+1";
    type(chain);
    EXPECT_EQ(panel().inputLabel()->text(), "1,000");
    type("+1");
    EXPECT_EQ(panel().inputLabel()->text(), "");
    EXPECT_EQ(output(), "");
    type("{return}");
    EXPECT_TRUE(saved().empty());
}

// Stored or synced fee codes whose fee is no fee stay as they are, say they do not apply and run
// nothing, in the keypad's popup and in the list; the fee stays off, never 2.5 % for a stated 0.
TEST_F(EdgeJourneyTest, FeeCodesThatAreNoFeesAreShownAsNotApplicableAndRunNothing) {
    const std::vector<std::string> codes{"tf_0_Free", "tf_-5_Discount", "tf_150_Steep", "share"};
    settings->setStoredQuickActionOrder(codes);
    show();
    type("100");
    const std::string before = output();
    auto& key = *keypad().a_quickActionBtn();
    for (const char* hint :
         {"Free 0% (not applicable)", "Discount -5% (not applicable)", "Steep 150% (not applicable)"}) {
        auto item = itemWithHint(key, hint);
        ASSERT_TRUE(item) << hint;
        feedback.clear();
        chooseFromPopup(key, *item);
        ASSERT_FALSE(feedback.kinds().empty()) << hint;
        EXPECT_EQ(feedback.kinds().back(), 3) << hint << ": the refusal";
        EXPECT_FALSE(feeIsOn()) << hint;
        EXPECT_EQ(storedFee(), 0) << hint;
        EXPECT_EQ(panel().transactionFeeLabel()->text(), "") << hint;
        EXPECT_EQ(output(), before) << hint;
    }

    auto list = openActionList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(visible(*window, "Free 0% (not applicable)"));
    tapTile(*list, "tf_0_Free");
    EXPECT_FALSE(feeIsOn());
    EXPECT_TRUE(homeVC->presentedViewController()) << "the list stays open";
    for (const auto& code : codes) {
        const auto stored = settings->storedQuickActionOrder();
        EXPECT_NE(std::find(stored.begin(), stored.end(), code), stored.end()) << code << " is kept";
    }
}

// Infinity reads "∞" also where the locale is the POSIX one ("C.UTF-8").
TEST_F(EdgeJourneyTest, InfinityReadsAsTheSignInThePosixLocale) {
    locale.reset();
    locale.emplace("C.UTF-8");
    show();
    std::string keys = "{escape}";
    for (int factor = 0; factor < 21; ++factor)
        keys += "999999999999999*";
    type(keys + "9");
    EXPECT_EQ(panel().inputLabel()->text(), "∞");
    EXPECT_NE(output().find("∞"), std::string::npos) << output();
    EXPECT_EQ(output().find("INF"), std::string::npos) << output();
}

// "Convert Together" opens nothing: no group session can start here, and a notice says so, from
// the keypad's popup and from the list.
TEST_F(EdgeJourneyTest, ConvertTogetherSaysItCannotStartAndOpensNothing) {
    settings->setStoredQuickActionOrder({"convert_together", "share"});
    show();
    auto& key = *keypad().a_quickActionBtn();
    auto item = itemWithIdentifier(key, "sharePlayButton");
    ASSERT_TRUE(item);
    chooseFromPopup(key, *item);
    EXPECT_EQ(converter().notifyLabel()->text(), "Convert Together is not available on this computer.");
    EXPECT_DOUBLE_EQ(converter().notifyLabel()->presentationAlpha(), 1);
    EXPECT_FALSE(homeVC->presentedViewController());

    settle(5);
    auto list = openActionList();
    ASSERT_TRUE(list);
    tapTile(*list, "convert_together");
    EXPECT_FALSE(homeVC->presentedViewController());
    EXPECT_EQ(converter().notifyLabel()->text(), "Convert Together is not available on this computer.");
    EXPECT_DOUBLE_EQ(converter().notifyLabel()->presentationAlpha(), 1);
}

// The board's age above the table follows the rates once a download brings new ones.
TEST_F(EdgeJourneyTest, TheBoardsAgeFollowsTheRatesAfterADownload) {
    forex->setLatestExchangeData(pickers_testing::rates({{"EUR", 0.9}, {"GBP", 0.8}}, 2 * 366 * 86400.0));
    show();
    auto& key = *keypad().a_functionBtn();
    auto item = itemWithHint(key, "Open Exchange");
    ASSERT_TRUE(item);
    chooseFromPopup(key, *item);
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(homeVC->presentedViewController());
    ASSERT_TRUE(nav);
    auto board = std::dynamic_pointer_cast<ExchangeBoardVC>(nav->topViewController());
    ASSERT_TRUE(board);
    EXPECT_EQ(board->dateLabel()->text(), "2 years ago");
    ASSERT_EQ(forex->pending.size(), 1u); // stale: the board downloads
    forex->answer(pickers_testing::rates({{"EUR", 0.5}, {"GBP", 0.8}}, 0));
    settle();
    EXPECT_EQ(board->dateLabel()->text(), "Just now");
    EXPECT_FALSE(visible(*window, "2 years ago"));
}

// The states these journeys reach, on the small and default phones and the large pad, dark and
// light: an input without a value, the notice of Convert Together, the list with a fee that does
// not apply. Nothing is clipped or covered (VARNEL_RENDER_DIR keeps the pictures).
TEST_F(EdgeJourneyTest, TheEdgeStatesFitOnPhoneAndPad) {
    const char* dir = std::getenv("VARNEL_RENDER_DIR");
    for (const char* device : {"iPhone SE (1st generation)", "iPhone 14", "iPad Pro (12.9-inch)"}) {
        for (int mode : {0, 1}) {
            settings->setThemeModeSelected(mode);
            settings->setStoredQuickActionOrder({"convert_together", "tf_0_Free", "cr_EUR_USD_1.1", "share"});
            show(device);
            const std::string suffix = std::string(device) + (mode ? "-light.png" : "-dark.png");
            auto check = [&](const std::string& state) {
                for (const auto& fault : ui::layoutFaults(*window))
                    ADD_FAILURE() << state << device << (mode ? " light: " : " dark: ")
                                  << fault.description();
                if (dir) {
                    EXPECT_TRUE(ui::Renderer::render(*window).writePNG(std::filesystem::path(dir) /
                                                                       (state + suffix)));
                }
            };
            type("{escape}12");
            check("edge-first-");
            type("/0");
            check("edge-no-value-");
            auto& key = *keypad().a_quickActionBtn();
            chooseFromPopup(key, *itemWithIdentifier(key, "sharePlayButton"));
            EXPECT_TRUE(converter().notifyLabel()->showsWholeText()) << device;
            check("edge-together-");
            settle(5);
            ASSERT_TRUE(openActionList());
            check("edge-list-");
            homeVC->dismiss(false);
            settle();
        }
    }
}
