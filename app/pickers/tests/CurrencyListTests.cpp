/*
 * Checks how the currency list fills its sections, how toggling changes the stored favourites and
 * what a pick writes and reports. The list takes up new favourites or a new search text when
 * loadCurrencyData() runs, so tests set these first and then load. Toggling and picking work on
 * the stored settings, which the tests read back. Small opener classes record the messages a pick
 * sends.
 */
#include <algorithm>

#include "app/pickers/CurrencyList.hpp"
#include "app/pickers/CurrencyPick.hpp"
#include "app/pickers/tests/support/PickersTestSupport.hpp"
#include "app/preferences/SettingsKeys.hpp"

using pickers_testing::PickersTest;

namespace {

class CurrencyListTest : public PickersTest {
  protected:
    CurrencyList list{catalog};

    // Leaves the search text set on the list, so a test that wants both sections back has to clear
    // it and load again.
    std::vector<std::string> searchCodes(const std::string& text) {
        list.setSearchString(text);
        list.loadCurrencyData();
        std::vector<std::string> codes;
        for (const auto& c : list.searchCurrencyData())
            codes.push_back(c.code);
        return codes;
    }
    static bool holds(const std::vector<std::string>& codes, const std::string& code) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }
};

TEST_F(CurrencyListTest, WithoutSearchShowsFavouritesAndAllWithIndexInCatalogOrder) {
    UserDefaultsManager::setFavouriteCurrencies({"JPY", "EUR", "XYZ"});
    list.loadCurrencyData();
    ASSERT_EQ(list.numberOfSections(), 2);
    EXPECT_EQ(list.headerTitle(0), "Favorites");
    EXPECT_EQ(list.headerTitle(1), "All");
    // All three stay: an unknown favourite keeps its place instead of being dropped.
    ASSERT_EQ(list.favCurrencyData().size(), 3u);
    EXPECT_EQ(list.favCurrencyData()[0].code, "JPY");
    EXPECT_EQ(list.favCurrencyData()[2].code, "NAN"); // unknown favourite: the placeholder
    EXPECT_EQ(list.allCurrencyData(), catalog.allSupportedCurrencyObjects());

    // "♥" then the distinct first characters of the codes, in catalog order, each at its first item.
    std::vector<std::string> expected{"\u2665"};
    const auto& all = catalog.allSupportedCurrencyObjects();
    // Works out the index afresh from the catalog. If the codes began A, A, B, the titles would be
    // A and B, pointing to items 0 and 2 of section 1.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto first = all[i].code.substr(0, 1);
        // A letter seen before is skipped, so a title keeps pointing to its first item even if the
        // letter comes up again later.
        if (std::find(expected.begin(), expected.end(), first) == expected.end()) {
            expected.push_back(first);
            EXPECT_EQ(list.collectionViewIndexData().at(first),
                      (CurrencyListPosition{1, static_cast<int>(i)}));
        }
    }
    EXPECT_EQ(list.indexTitles(), expected);
    // The heart leads to the top of the favourites, section 0.
    EXPECT_EQ(list.collectionViewIndexData().at("\u2665"), (CurrencyListPosition{0, 0}));
}

TEST_F(CurrencyListTest, SearchFindsCodesNamesAndCountriesInAnyCase) {
    // Covers a code in both cases, a currency name ("yen") and country names: "Switzerland" leads
    // to CHF, "kingdom" to GBP.
    struct Case {
        std::string text, code;
    } cases[] = {{"eur", "EUR"}, {"EUR", "EUR"}, {"yen", "JPY"}, {"SWITZERLAND", "CHF"}, {"kingdom", "GBP"}};
    for (const auto& c : cases) {
        const auto codes = searchCodes(c.text);
        EXPECT_TRUE(holds(codes, c.code)) << c.text;
        // A search replaces both sections with a single one, even though the catalog hasn't
        // changed.
        EXPECT_EQ(list.numberOfSections(), 1);
        EXPECT_EQ(list.headerTitle(0), "Result");
        EXPECT_TRUE(list.favCurrencyData().empty());
        EXPECT_TRUE(list.allCurrencyData().empty());
    }
    EXPECT_TRUE(searchCodes("zzzzqq").empty());

    // A German country name matches in German, and the English one still does.
    locale.emplace("de_DE");
    EXPECT_TRUE(holds(searchCodes("deutschland"), "EUR"));
    EXPECT_TRUE(holds(searchCodes("germany"), "EUR"));
}

TEST_F(CurrencyListTest, ClearingTheSearchRestoresBothSectionsAndTheIndex) {
    list.loadCurrencyData();
    // Taken before the search, to compare with the titles rebuilt after it.
    const auto titles = list.indexTitles();
    searchCodes("usd");
    list.setSearchString("");
    list.loadCurrencyData();
    EXPECT_EQ(list.numberOfSections(), 2);
    EXPECT_TRUE(list.searchCurrencyData().empty());
    EXPECT_EQ(list.indexTitles(), titles);
}

TEST_F(CurrencyListTest, FavouriteToggleKeepsNineNewestFirst) {
    const std::vector<std::string> nine{"USD", "EUR", "GBP", "JPY", "CHF", "CAD", "AUD", "CNY", "HKD"};
    UserDefaultsManager::setFavouriteCurrencies(nine);
    // True means the code was added. SEK goes to the front, HKD falls off the end as the tenth,
    // and CNY becomes the last.
    EXPECT_TRUE(CurrencyList::toggleFavourite("SEK"));
    auto now = UserDefaultsManager::favouriteCurrencies();
    ASSERT_EQ(now.size(), 9u);
    EXPECT_EQ(now.front(), "SEK");
    EXPECT_EQ(now.back(), "CNY");

    // A stored 10 is cut to 9 also when the toggle removes a code.
    auto ten = nine;
    ten.push_back("NOK");
    ten.push_back("DKK");
    // The vector holds eleven codes by now, despite its name.
    UserDefaultsManager::setFavouriteCurrencies(ten);
    // False means the code was removed; EUR then moves up to the front.
    EXPECT_FALSE(CurrencyList::toggleFavourite("USD"));
    now = UserDefaultsManager::favouriteCurrencies();
    EXPECT_EQ(now.size(), 9u);
    EXPECT_EQ(now.front(), "EUR");

    // Every duplicate goes.
    UserDefaultsManager::setFavouriteCurrencies({"EUR", "GBP", "EUR"});
    EXPECT_FALSE(CurrencyList::toggleFavourite("EUR"));
    EXPECT_EQ(UserDefaultsManager::favouriteCurrencies(), (std::vector<std::string>{"GBP"}));

    // Removing the last one saves an empty list, read back as the device's currency.
    EXPECT_FALSE(CurrencyList::toggleFavourite("GBP"));
    EXPECT_EQ(UserDefaultsManager::favouriteCurrencies(), (std::vector<std::string>{"USD"}));
}

// Records both messages in one list, so their order can be checked too.
class Opener final : public CurrencyVCDelegate {
  public:
    // The class passes itself to answeredBy(), so the answer follows from the methods it
    // overrides.
    bool respondsTo(Op op) const override { return answeredBy<Opener>().contains(op); }
    void currencyVCSelectionChanged() override { messages.push_back("changed"); }
    void currencySelectedWithCode(const std::string& code) override {
        messages.push_back("selected " + code);
    }
    std::vector<std::string> messages;
};

// Doesn't override currencyVCSelectionChanged(), so it must never be sent that message.
class CodeOnlyOpener final : public CurrencyVCDelegate {
  public:
    bool respondsTo(Op op) const override { return answeredBy<CodeOnlyOpener>().contains(op); }
    void currencySelectedWithCode(const std::string& code) override { codes.push_back(code); }
    std::vector<std::string> codes;
};

TEST_F(CurrencyListTest, PickWritesTheModesSettingThenTellsTheOpenerAndCloses) {
    // Both start with other codes, so reading JPY at the end proves that the picks wrote it.
    UserDefaultsManager::setInputCurrencyCode("USD");
    UserDefaultsManager::setOutputCurrencyCode("EUR");
    // "changed" is sent only in the modes that write a setting, and comes before the code. Being
    // the only screen isn't enough for a dismissal: baseCurrency and none still pop.
    struct Case {
        std::optional<SelectionMode> mode;
        bool onlyScreen;
        CurrencyPickClosing closing;
        std::vector<std::string> messages;
    } cases[] = {
        {SelectionMode::inputCurrency, true, CurrencyPickClosing::dismiss, {"changed", "selected JPY"}},
        {SelectionMode::outputCurrency, false, CurrencyPickClosing::pop, {"changed", "selected JPY"}},
        {SelectionMode::baseCurrency, true, CurrencyPickClosing::pop, {"changed", "selected JPY"}},
        {SelectionMode::none, true, CurrencyPickClosing::pop, {"selected JPY"}},
        {std::nullopt, false, CurrencyPickClosing::pop, {"selected JPY"}},
    };
    for (const auto& c : cases) {
        // A fresh opener for each case keeps the messages of earlier picks out of the comparison.
        Opener opener;
        EXPECT_EQ(dispatchCurrencyPick(c.mode, "JPY", &opener, c.onlyScreen), c.closing);
        EXPECT_EQ(opener.messages, c.messages);
    }
    EXPECT_EQ(UserDefaultsManager::inputCurrencyCode(), "JPY");
    EXPECT_EQ(UserDefaultsManager::outputCurrencyCode(), "JPY");
    // Read straight from the store under its key, so the check doesn't pass through the getter's
    // default.
    EXPECT_EQ(settings->appGroupDefaults().stringForKey(SettingsKey::baseCurrencyCodeForForexBoard), "JPY");

    // An opener that answers only the code hears only it; a placeholder code picks nothing.
    CodeOnlyOpener codeOnly;
    // The setting is written whatever the opener answers, as the GBP read below shows.
    dispatchCurrencyPick(SelectionMode::inputCurrency, "GBP", &codeOnly, false);
    EXPECT_EQ(codeOnly.codes, (std::vector<std::string>{"GBP"}));
    // No closing comes back, so the screen stays open; the setting and the opener's list are
    // unchanged too.
    EXPECT_EQ(dispatchCurrencyPick(SelectionMode::inputCurrency, "NAN", &codeOnly, false), std::nullopt);
    EXPECT_EQ(UserDefaultsManager::inputCurrencyCode(), "GBP");
    EXPECT_EQ(codeOnly.codes.size(), 1u);
}

} // namespace
