/*
 * Drives the action screen through shared text, taps and picks, and compares what it reports with
 * what it sent to a recording view. A test loads a screen with loadText or load, acts on it, and
 * calls drain before reading results that depend on a new search, because the search runs on its
 * own queue and not inside the call that asks for it. Settings, rates and view belong to the
 * fixture, so a second screen loaded in the same test meets whatever the first one left there.
 */
#include <future>

#include <gtest/gtest.h>

#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UpdateFrequency.hpp"
#include "extensions/action/tests/support/ActionTestSupport.hpp"

using namespace action_testing;

namespace {

// Keeps the order of the objects and their empty codes, so a test can tell where a plain number
// stands among the currency amounts.
std::vector<std::optional<std::string>> codesOf(const std::vector<DetectedCurrencyObject>& objects) {
    std::vector<std::optional<std::string>> codes;
    for (const auto& o : objects)
        codes.push_back(o.currencyCode);
    return codes;
}

} // namespace

TEST_F(ActionTest, OneAmountIsConvertedWithTheListHidden) {
    settings->standardDefaults().removeObjectForKey("inputCurrencyCode");
    // The text names no currency, so the amount takes this stored one.
    UserDefaultsManager::setInputCurrencyCode("EUR");
    auto screen = loadText("Total 20");
    ASSERT_EQ(screen->allDetectedObjects().size(), 1u);
    EXPECT_TRUE(view->listHidden);
    EXPECT_FALSE(view->outputRowHidden);
    EXPECT_FALSE(view->message);
    EXPECT_EQ(screen->fromCurrencyCode(), "EUR");
    ASSERT_TRUE(view->output);
    // 20 EUR at 0.8 per dollar into the output currency (the first favourite default: USD).
    EXPECT_EQ(view->output->currencyCode, screen->toCurrencyCode());
    // 20 / 0.8 is 25 dollars, which the output currency's own rate then scales. A missing rate
    // makes at() throw, which fails the test instead of counting as 0.
    EXPECT_DOUBLE_EQ(view->output->result, 20 / 0.8 * forex->data->rates.at(screen->toCurrencyCode()));
    // The space at the end is not in the loaded text; it is part of what the view is given.
    EXPECT_EQ(view->sharedText, "Total 20 ");
    EXPECT_EQ(view->inputNumberText, "20");
}

TEST_F(ActionTest, TwoAmountsShowTheListAndAnIndexConvertsItsAmount) {
    auto screen = loadText("Total 12,50 € and 3 USD");
    const auto& all = screen->allDetectedObjects();
    // At least two, not exactly two: the checks below only need entries 0 and 1.
    ASSERT_GE(all.size(), 2u);
    EXPECT_FALSE(view->listHidden);
    // The first amount is selected by the load itself, before any tap.
    EXPECT_EQ(view->selectedId, all[0].id());

    screen->didSelectDetectedNumber(1);
    ASSERT_TRUE(screen->selectedCurrencyObject());
    EXPECT_EQ(screen->selectedCurrencyObject()->id(), all[1].id());
    EXPECT_EQ(view->selectedId, all[1].id());
    ASSERT_TRUE(view->output);
    const double second = view->output->result;

    // One below the range, the first index past the end, and one far past it. Such a pick is
    // ignored: entry 1 stays selected and its result stays on screen. The cast gives the list a
    // single element type.
    for (int index : {-1, static_cast<int>(all.size()), 1000}) {
        screen->didSelectDetectedNumber(index);
        EXPECT_EQ(screen->selectedCurrencyObject()->id(), all[1].id()) << index;
        EXPECT_DOUBLE_EQ(view->output->result, second) << index;
    }
}

TEST_F(ActionTest, CurrencyAmountsComeBeforePlainNumbers) {
    // The plain 7 comes first in the text, so an order by position would put it in front and fail
    // both checks below.
    auto screen = loadText("7 apples cost 3 USD");
    auto codes = codesOf(screen->allDetectedObjects());
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes.front(), std::optional<std::string>("USD"));
    EXPECT_FALSE(codes.back());
}

TEST_F(ActionTest, TheFirstPlainTextAttachmentIsRead) {
    // Its type is not plain text. If the type were ignored, the input text would become "12 USD".
    auto none = ExtensionItem::Attachment{{"public.url"}, [](auto done) { done("12 USD"); }};
    // Item without text first, then one with two texts: only the first of those is read.
    auto screen = load(std::vector<ExtensionItem>{
        ExtensionItem{},
        ExtensionItem{{none}},
        ExtensionItem{{ExtensionItem::Attachment::text("5 GBP"), ExtensionItem::Attachment::text("9 EUR")}},
    });
    EXPECT_EQ(screen->inputText(), std::optional<std::string>("5 GBP"));

    // A load that gives no string changes nothing.
    auto failing =
        ExtensionItem::Attachment{{ExtensionItem::plainTextType}, [](auto done) { done(std::nullopt); }};
    auto second =
        load(std::vector<ExtensionItem>{ExtensionItem{{failing, ExtensionItem::Attachment::text("1 USD")}}});
    // The failing attachment is the first plain text one, and its failure does not move the screen
    // on to the "1 USD" behind it.
    EXPECT_FALSE(second->inputText());
    EXPECT_EQ(view->message, std::optional<std::string>("Invalid Input."));
    EXPECT_EQ(view->inputNumberText, "NA");
}

TEST_F(ActionTest, TextWithoutAmountsSaysSo) {
    loadText("nothing here");
    // This message differs from the "Invalid Input." of a load that gave no text, while the number
    // field shows "NA" in both cases.
    EXPECT_EQ(view->message, std::optional<std::string>("There is nothing to convert."));
    EXPECT_TRUE(view->outputRowHidden);
    EXPECT_TRUE(view->listHidden);
    EXPECT_EQ(view->inputNumberText, "NA");
}

// A pick while the text is still searched starts a new search; the first one's amounts, which
// belong to the old currency, never reach the screen.
TEST_F(ActionTest, AnOvertakenSearchIsDropped) {
    // Notes the leading code of each list that has amounts, in order of arrival, so a list from
    // the dropped search would show up as an extra entry. Empty lists are passed over, since
    // clearing the list is no result. The base call is still needed: it records the objects that
    // the end of the test compares.
    struct ListsShown : RecordingView {
        std::vector<std::optional<std::string>> firstCodes;
        void setDetectedObjects(const std::vector<DetectedCurrencyObject>& o) override {
            RecordingView::setDetectedObjects(o);
            if (!o.empty()) firstCodes.push_back(o.front().currencyCode);
        }
    };
    // Two pointers to one view: this one keeps the derived type for firstCodes, while the
    // fixture's member must be replaced before setView hands it to the screen.
    auto lists = std::make_shared<ListsShown>();
    view = lists;
    // Destroying an unset promise also wakes its waiters, so leaving the test early would not
    // block the queue for good.
    std::promise<void> release;
    // Occupies the detection queue until release is set, which keeps the first search from
    // finishing before the pick. share() makes the capture copyable, which a plain std::future is
    // not.
    ActionViewController::detectionQueue().async([held = release.get_future().share()] { held.wait(); });
    // Built by hand, so that the test can stop while the search is still pending.
    auto screen = std::make_shared<ActionViewController>(std::vector<ExtensionItem>{
        ExtensionItem{{ExtensionItem::Attachment::text("Price: 7 EUR or 4 GBP")}}});
    screen->setView(view);
    screen->viewDidLoad();
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(screen->isDetecting());
    EXPECT_EQ(view->message, std::optional<std::string>("Looking for amounts\u2026"));
    screen->inputCurrencyBtnTapped();
    screen->currencySelectedWithCode("gbp");
    release.set_value();
    drain();
    EXPECT_FALSE(screen->isDetecting());
    // A single list with amounts arrived. With GBP picked its amount leads, although 7 EUR comes
    // first in the text.
    EXPECT_EQ(lists->firstCodes, (std::vector<std::optional<std::string>>{"GBP"}));
    EXPECT_EQ(view->objects, screen->allDetectedObjects());
    EXPECT_FALSE(view->message);
}

TEST_F(ActionTest, PickingAnInputCurrencyTurnsAutoDetectionOff) {
    auto screen = loadText("Price: £5 or 4 GBP");
    ASSERT_TRUE(screen->isAutoDetectMode());
    screen->inputCurrencyBtnTapped();
    ASSERT_EQ(view->currencyPickers.size(), 1u);
    EXPECT_EQ(view->currencyPickers[0].first, SelectionMode::inputCurrency);
    // The code goes in as lower case and is reported as "GBP" below.
    screen->currencySelectedWithCode("gbp");
    drain();
    EXPECT_EQ(screen->fromCurrencyCode(), "GBP");
    EXPECT_FALSE(screen->isAutoDetectMode());
    // Found with the picked currency's format now.
    ASSERT_FALSE(screen->allDetectedObjects().empty());
    EXPECT_EQ(screen->allDetectedObjects()[0].currencyCode, std::optional<std::string>("GBP"));
    // "Auto" in the region sheet does not undo it.
    screen->regionSheetAuto();
    drain();
    EXPECT_FALSE(screen->isAutoDetectMode());
    EXPECT_TRUE(screen->isAutoRegionMode());

    // The pick itself does not say which side it is for; the button tapped before it decides. So
    // JPY becomes the output and GBP stays the input.
    screen->outputCurrencyBtnTapped();
    screen->currencySelectedWithCode("jpy");
    drain();
    EXPECT_EQ(screen->toCurrencyCode(), "JPY");
    EXPECT_EQ(screen->fromCurrencyCode(), "GBP");
}

TEST_F(ActionTest, ARegionWithoutACurrencyClearsTheOutput) {
    auto screen = loadText("3 USD");
    ASSERT_TRUE(view->output);
    screen->regionBtnTapped();
    EXPECT_EQ(view->regionSheets, 1);
    screen->regionSheetSelect();
    ASSERT_EQ(view->regionPickers.size(), 1u);
    // Antarctica's locale has no currency.
    screen->regionSelectedWithRegion("en_AQ");
    drain();
    EXPECT_FALSE(screen->isAutoRegionMode());
    // "NA" stands for no currency, and the earlier result is taken off the view even though the
    // text itself names USD.
    EXPECT_EQ(screen->fromCurrencyCode(), "NA");
    EXPECT_FALSE(view->output);

    screen->regionSelectedWithRegion("de_DE");
    drain();
    EXPECT_EQ(screen->fromCurrencyCode(), "EUR");
    EXPECT_NE(view->header.regionTitle, "Auto");
}

TEST_F(ActionTest, RatesAreDownloadedOnceTheyAreAsOldAsTheInterval) {
    struct Case {
        std::optional<UpdateFrequency> frequency;
        double age;
        bool downloads;
    };
    // The limit itself counts as old enough: with fiveMinutes, an age of 300 downloads and 299
    // does not. Even manually downloads, once the rates are 365 days old.
    const Case cases[] = {
        {std::nullopt, 7200, true}, // twoHour when nothing is stored
        {std::nullopt, 7199, false},
        {UpdateFrequency::fiveMinutes, 300, true},
        {UpdateFrequency::fiveMinutes, 299, false},
        {UpdateFrequency::manually, 31536000, true},
        {UpdateFrequency::manually, 31535999, false},
    };
    for (const auto& c : cases) {
        // A stored frequency stays for the following cases, so the two without one have to come
        // first in the table.
        if (c.frequency) UserDefaultsManager::setUpdateFrequencySelected(*c.frequency);
        forex->setLatestExchangeData(rates({{"EUR", 0.8}}, c.age));
        // The same forex serves all cases, so its counter starts again for each.
        forex->downloads = 0;
        auto screen = loadText("3 USD");
        EXPECT_EQ(forex->downloads, c.downloads ? 1 : 0) << c.age;
        // Ends the pending download without rates, before the next case sets its own.
        forex->answer(std::nullopt);
        drain();
    }
}

TEST_F(ActionTest, ADownloadRepeatsTheDetection) {
    forex->setLatestExchangeData(std::nullopt);
    auto screen = loadText("10 EUR");
    EXPECT_FALSE(view->output);
    forex->answer(rates({{"EUR", 0.5}}, 0));
    drain();
    ASSERT_TRUE(view->output);
    // 10 EUR at 0.5 per dollar is 20 dollars.
    EXPECT_DOUBLE_EQ(view->output->result, 20);
}

TEST_F(ActionTest, LoadingWritesTheExtensionSettings) {
    auto stamp = [&] { return settings->standardDefaults().objectForKey("useDefaultsSyncKey").has_value(); };
    view->dark = false;
    settings->setIsInputAtBottom(true);
    // Removed after the set-up writes and right before the load, so a stamp found afterwards comes
    // from the loading.
    settings->standardDefaults().removeObjectForKey("useDefaultsSyncKey");
    loadText("1 USD");
    EXPECT_TRUE(settings->standardDefaults().boolForKey(SettingsKey::isAccessFromSafariExtension));
    EXPECT_TRUE(settings->appGroupDefaults().boolForKey(SettingsKey::isAccessFromSafariExtension));
    EXPECT_EQ(settings->themeModeForExtensionSelected(), 1);
    EXPECT_TRUE(stamp());
    EXPECT_EQ(view->inputAtBottom, std::optional<bool>(true));

    // The theme write alone stamps: the access flag is written without.
    settings->standardDefaults().removeObjectForKey("useDefaultsSyncKey");
    settings->writeBothWithoutStamp(foundation::PropertyValue(true),
                                    SettingsKey::isAccessFromSafariExtension);
    EXPECT_FALSE(stamp());
}

TEST_F(ActionTest, LongTextIsCutWithANotice) {
    // Eight bytes over the limit: six for "5 USD " and two for the é in UTF-8. The amount stands
    // at the start, so it survives the cut.
    std::string text = "5 USD " + std::string(ActionViewController::kMaximumTextBytes, 'x') + "é";
    auto screen = loadText(text);
    ASSERT_TRUE(screen->inputText());
    EXPECT_LE(screen->inputText()->size(), ActionViewController::kMaximumTextBytes);
    EXPECT_NE(view->sharedText.find("Only the first megabyte"), std::string::npos);
    EXPECT_FALSE(screen->allDetectedObjects().empty());
}

TEST_F(ActionTest, ClosingCompletesTheRequestWithTheItemsUnchanged) {
    auto screen = loadText("1 USD");
    screen->closeBtnTapped();
    EXPECT_EQ(view->completed, 1);
    ASSERT_TRUE(screen->inputItems());
    EXPECT_EQ(screen->inputItems()->size(), 1u);
    EXPECT_TRUE(feedback->kinds.empty());
}

TEST_F(ActionTest, AFailedDownloadConvertsWithTheCachedRatesWhenThereAreAny) {
    forex->setLatestExchangeData(std::nullopt);
    loadText("10 EUR");
    // No rates and nothing cached: the failed download leaves the amount without a result.
    forex->answer(std::nullopt);
    drain();
    EXPECT_FALSE(view->output);

    // Held as the action's screen holds it: the search that the answer starts reports to it.
    auto screen = loadText("10 EUR");
    // Set only after the load, so the failed answer is what brings these rates in. Their great age
    // does not rule them out.
    forex->cached = rates({{"EUR", 0.5}}, 1e9);
    forex->answer(std::nullopt);
    drain();
    ASSERT_TRUE(view->output);
    EXPECT_DOUBLE_EQ(view->output->result, 20);
}
