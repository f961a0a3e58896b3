/*
 * Checks when rates count as fresh, what the exchange board shows and which bank notes the
 * denomination table lists. The tests put settings and rates in place, run the code and read back
 * its texts. The fixture's forex holds a download in `pending` until answer() completes it, and
 * drain() runs what was queued for the main thread. Board and table take up a changed setting on
 * reload(), whereas new or missing rates show in their texts without one.
 */
#include "app/pickers/Denominations.hpp"
#include "app/pickers/ExchangeBoard.hpp"
#include "app/pickers/RateFreshness.hpp"
#include "app/pickers/tests/support/PickersTestSupport.hpp"

using pickers_testing::PickersTest;
using pickers_testing::rates;

namespace {

class FreshnessTest : public PickersTest {
  protected:
    // Stands for the screen that asked: resetting it plays the part of a screen closed during a
    // download.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    int refreshes = 0;
    void check(UpdateFrequency frequency) {
        checkExchangeData(forex, frequency, owner, [this] { ++refreshes; });
    }
};

TEST_F(FreshnessTest, RefreshesAtOnceWhileFreshElseAfterAForcedDownload) {
    // Ninety minutes lies between the two limits tried here: fresh for two hours, stale for one.
    forex->setLatestExchangeData(rates({{"EUR", 0.9}}, 90 * 60));
    check(UpdateFrequency::twoHour);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(forex->pending.empty());

    check(UpdateFrequency::oneHour);
    EXPECT_EQ(refreshes, 1);
    // The stale case queues one download and leaves the counter alone until the answer arrives.
    ASSERT_EQ(forex->pending.size(), 1u);
    forex->answer(rates({{"EUR", 0.95}}, 0));
    EXPECT_EQ(refreshes, 1); // on the main queue, not the download's thread
    drain();
    EXPECT_EQ(refreshes, 2);

    // A failed download changes nothing; a download for a closed screen refreshes nothing.
    forex->setLatestExchangeData(rates({{"EUR", 0.9}}, std::nullopt));
    // Rates without a download time are stale even for the manual frequency, so this starts a
    // download instead of refreshing at once.
    check(UpdateFrequency::manually);
    forex->answer(std::nullopt);
    check(UpdateFrequency::manually);
    // The owner goes while the second download is still open, so its good answer must leave the
    // counter at 2.
    owner.reset();
    forex->answer(rates({{"EUR", 0.9}}, 0));
    drain();
    EXPECT_EQ(refreshes, 2);
}

TEST_F(FreshnessTest, IntervalsPerFrequency) {
    // Almost a year old, yet still fresh when the user updates by hand.
    forex->setLatestExchangeData(rates({{"EUR", 0.9}}, 364 * 86400));
    EXPECT_TRUE(hasFreshRates(*forex, UpdateFrequency::manually));
    EXPECT_FALSE(hasFreshRates(*forex, UpdateFrequency::everyDay));
    // 300 seconds sits right on the five-minute limit, so one age tells the two neighbouring
    // frequencies apart.
    forex->setLatestExchangeData(rates({{"EUR", 0.9}}, 300));
    EXPECT_FALSE(hasFreshRates(*forex, UpdateFrequency::fiveMinutes)); // strictly later
    EXPECT_TRUE(hasFreshRates(*forex, UpdateFrequency::fifteenMinutes));
    forex->setLatestExchangeData(std::nullopt);
    EXPECT_FALSE(hasFreshRates(*forex, UpdateFrequency::manually));
}

using ExchangeBoardTest = PickersTest;

TEST_F(ExchangeBoardTest, RowsAreTheFavouritesOtherThanTheBaseWithThePriceOfOneUnit) {
    UserDefaultsManager::setFavouriteCurrencies({"USD", "EUR", "GBP"});
    UserDefaultsManager::setBaseCurrencyCodeForForexBoard("EUR");
    // A row shows the base's rate divided by its own. With EUR as base, USD gives 0.8 / 1 = 0.800
    // and GBP gives 0.8 / 0.5 = 1.60.
    forex->setLatestExchangeData(rates({{"EUR", 0.8}, {"GBP", 0.5}, {"JPY", 150}}, 60));
    ExchangeBoard board(catalog, forex);
    board.reload();
    EXPECT_EQ(board.selectedBaseCurrency(), "EUR");
    EXPECT_EQ(board.baseCurrencyObject().code, "EUR");
    EXPECT_EQ(board.tableDataArray(), (std::vector<std::string>{"USD", "GBP"}));
    EXPECT_EQ(board.valueText("USD"), "0.800"); // three significant digits up to 9
    EXPECT_EQ(board.valueText("GBP"), "1.60");
    EXPECT_EQ(board.ageText(), "1 minute ago");

    // Above 99 units only whole ones, without a symbol.
    UserDefaultsManager::setBaseCurrencyCodeForForexBoard("JPY");
    board.reload();
    // 150 / 0.8 is 187.5, shown rounded as 188; for GBP 150 / 0.5 is exactly 300.
    EXPECT_EQ(board.valueText("EUR"), "188");
    EXPECT_EQ(board.valueText("GBP"), "300");

    // No reload() follows: the texts must notice by themselves that the rates are gone.
    forex->setLatestExchangeData(std::nullopt);
    EXPECT_EQ(board.valueText("EUR"), "N/A");
    EXPECT_EQ(board.ageText(), "");
}

TEST_F(ExchangeBoardTest, BaseDefaultsToTheFirstDefaultFavourite) {
    ExchangeBoard board(catalog, forex);
    board.reload();
    // No base has been stored at this point, so the default favourites supply it.
    EXPECT_EQ(board.selectedBaseCurrency(), KTCurrencyManager::defaultFavouriteCurrencyCodes()[0]);
    // A code the catalog doesn't know ends as the placeholder "NAN" and has no price.
    UserDefaultsManager::setBaseCurrencyCodeForForexBoard("../../x");
    board.reload();
    EXPECT_EQ(board.baseCurrencyObject().code, "NAN");
    EXPECT_EQ(board.valueText("USD"), "N/A");
}

using DenominationsTest = PickersTest;

TEST_F(DenominationsTest, NotesAreTheFirstNumbersOfEachEntry) {
    // The comma is read two ways: in "¥1,000" it groups digits and is dropped, in "€0,50" it
    // becomes the decimal point. An entry without digits adds nothing to the list.
    struct Case {
        std::string entry;
        std::optional<std::string> number;
    } cases[] = {{"€5", "5"},          {"€10", "10"},     {"$ 20 bill", "20"}, {"¥1,000", "1000"},
                 {"₩10,000", "10000"}, {"€0,50", "0.50"}, {"1.5", "1.5"},      {"none", std::nullopt}};
    for (const auto& c : cases) {
        const auto values = Denominations::bankNoteValues({c.entry});
        if (c.number) {
            ASSERT_EQ(values.size(), 1u) << c.entry;
            EXPECT_EQ(values[0], *c.number) << c.entry;
        } else {
            EXPECT_TRUE(values.empty()) << c.entry;
        }
    }
    // amount() takes only a plain number, so entries have to go through bankNoteValues() first; a
    // comma or trailing letters give no value.
    EXPECT_EQ(Denominations::amount("1000"), 1000);
    EXPECT_EQ(Denominations::amount("1,000"), std::nullopt);
    EXPECT_EQ(Denominations::amount("12abc"), std::nullopt);
}

// The notes as the table lists them for every catalog currency: positive amounts that rise along
// the list, and the face values where the symbol ends in a full stop ("лв.5").
TEST_F(DenominationsTest, EveryCatalogCurrencyListsItsNotesAtFaceValue) {
    // The full stop of a symbol must not be read as a decimal point: "лв.5" is 5, not 0.5. BHD has
    // a real fraction in its list, which has to survive.
    const std::map<std::string, std::vector<double>> faceValues{
        {"BGN", {5, 10, 20, 50, 100}},
        {"MKD", {10, 50, 100, 200, 500, 1000, 2000}},
        {"ANG", {10, 25, 50, 100}},
        {"AWG", {10, 25, 50, 100, 200}},
        {"BTN", {1, 5, 10, 20, 50, 100, 500}},
        {"PAB", {1, 5, 10, 20, 50, 100}},
        {"TJS", {1, 3, 5, 10, 20, 50, 100, 200, 500}},
        {"BHD", {0.5, 1, 5, 10, 20}},
    };
    Denominations table(catalog, forex);
    int withNotes = 0;
    for (const auto& code : KTCurrencyManager::supportedCurrencyCodes()) {
        UserDefaultsManager::setInputCurrencyCode(code);
        table.reload();
        if (table.caption().empty()) continue; // no frequent notes: the user's list
        ++withNotes;
        std::vector<double> values;
        for (const auto& note : table.notesDataArray()) {
            const auto value = Denominations::amount(note);
            // Must be an ASSERT, because the lines below dereference the optional.
            ASSERT_TRUE(value) << code << " " << note;
            EXPECT_GT(*value, 0) << code << " " << note;
            // Strictly greater, so a note listed twice fails as well; the first note has nothing
            // to compare with.
            if (!values.empty()) {
                EXPECT_GT(*value, values.back()) << code << " " << note;
            }
            values.push_back(*value);
        }
        if (const auto face = faceValues.find(code); face != faceValues.end()) {
            EXPECT_EQ(values, face->second) << code;
        }
    }
    // Without this the test would pass even if the loop had skipped every currency.
    EXPECT_GT(withNotes, 100);
}

TEST_F(DenominationsTest, FrequentNotesWithCaptionElseTheUsersList) {
    UserDefaultsManager::setInputCurrencyCode("EUR");
    UserDefaultsManager::setOutputCurrencyCode("USD");
    // 1 / 1.1 euros per dollar makes one euro 1.1 dollars, so the note of 20 becomes 22.00.
    forex->setLatestExchangeData(rates({{"EUR", 1 / 1.1}}, 60));
    Denominations table(catalog, forex);
    table.reload();
    ASSERT_GE(table.notesDataArray().size(), 3u);
    EXPECT_EQ(table.notesDataArray()[0], "5");
    EXPECT_EQ(table.notesDataArray()[1], "10");
    EXPECT_EQ(table.notesDataArray()[2], "20");
    EXPECT_EQ(table.caption(), "Frequently Used Bank Notes");
    const auto row = table.row(2);
    EXPECT_EQ(row.left, "€ 20.00");
    EXPECT_EQ(row.right, "$ 22.00");

    forex->setLatestExchangeData(std::nullopt);
    // Only the converted side needs a rate; the note itself still shows.
    EXPECT_EQ(table.row(2).right, "N/A");
    EXPECT_EQ(table.row(2).left, "€ 20.00");

    // No frequent notes: the user's list, no caption.
    UserDefaultsManager::setInputCurrencyCode("BTC");
    table.reload();
    EXPECT_EQ(table.notesDataArray(), UserDefaultsManager::denominationArray());
    EXPECT_EQ(table.caption(), "");

    // A code outside the catalog reads no detail: the user's list, no caption.
    UserDefaultsManager::setInputCurrencyCode("../EUR");
    table.reload();
    EXPECT_EQ(table.notesDataArray(), UserDefaultsManager::denominationArray());
    EXPECT_EQ(table.caption(), "");
}

} // namespace
