/*
 * Checks how the region list is built from a map of codes to locale identifiers, sorted by name
 * and narrowed by a search, and how KTRegion is coded, ordered and hashed. loadRegionData()
 * receives the search text, the map and the display locale together, so each case is one call
 * followed by reads of the list.
 */
#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/pickers/RegionList.hpp"
#include "app/pickers/tests/support/PickersTestSupport.hpp"

using pickers_testing::PickersTest;

namespace {

class RegionListTest : public PickersTest {
  protected:
    RegionList list;
    // A fixed language for the names, so the expected order doesn't depend on the machine's
    // settings.
    const foundation::Locale english{"en_US"};

    // Keeps the list's order, so comparing codes checks the sorting as well.
    std::vector<std::string> codes() const {
        std::vector<std::string> out;
        for (const auto& r : list.allRegionData())
            out.push_back(r.code);
        return out;
    }
};

TEST_F(RegionListTest, SkipsBareLanguagesAndKeepsOneRegionPerCode) {
    // "fr" names no region and is skipped; "fr_CA" repeats Canada, which keeps the "en_CA" that
    // came first.
    list.loadRegionData("", {{"CA", "en_CA"}, {"CA2", "fr_CA"}, {"FR", "fr"}, {"DE", "de_DE"}}, english);
    EXPECT_EQ(codes(), (std::vector<std::string>{"CA", "DE"}));
    const auto& canada = list.allRegionData()[0];
    EXPECT_EQ(canada, (KTRegion{"CA", "Canada", "CAD", "en_CA", "ca"}));
    // Titles come from the names, not the codes: Germany gives G although its code is DE.
    EXPECT_EQ(list.indexTitles(), (std::vector<std::string>{"C", "G"}));
    EXPECT_EQ(list.collectionViewIndexData().at("G"), 1);

    // Nothing to read: empty list and titles, the title map kept.
    list.loadRegionData("", {}, english);
    EXPECT_TRUE(list.allRegionData().empty());
    EXPECT_TRUE(list.indexTitles().empty());
    EXPECT_EQ(list.collectionViewIndexData().size(), 2u);
}

TEST_F(RegionListTest, NamesComeFromTheFirstPreferredLanguage) {
    const std::map<std::string, std::string> data{{"DE", "de_DE"}, {"DK", "da_DK"}, {"GR", "el_GR"}};
    {
        // The variable counts only inside these braces; the list keeps the names it loaded, so the
        // checks can follow later.
        varnel_testing::ScopedEnv language("LANGUAGE", "de:en");
        EXPECT_EQ(RegionList::firstPreferredLanguage(), "de");
        list.loadRegionData("", data, RegionList::displayLocale());
    }
    ASSERT_EQ(list.allRegionData().size(), 3u);
    // Plain string order: an accented letter sorts after every plain one.
    EXPECT_EQ(list.allRegionData()[0].name, "Deutschland");
    // In UTF-8 "ä" starts with byte 0xC3, above the "e" of "Deutschland" (0x65), so Dänemark comes
    // second.
    EXPECT_EQ(list.allRegionData()[1].name, "Dänemark");
    EXPECT_EQ(list.allRegionData()[2].name, "Griechenland");

    // With LANGUAGE unset, LANG decides the language.
    varnel_testing::ScopedEnv noLanguage("LANGUAGE", std::nullopt);
    varnel_testing::ScopedEnv lang("LANG", "en_GB.UTF-8");
    list.loadRegionData("", data, RegionList::displayLocale());
    EXPECT_EQ(codes(), (std::vector<std::string>{"DK", "DE", "GR"})); // Denmark, Germany, Greece
}

TEST_F(RegionListTest, SearchMatchesCodeNameOrCurrency) {
    list.loadRegionData("us", KTCurrencyManager::getPreferredRegionData(), english);
    const auto found = codes();
    // "us" is found inside "Australia" and "Belarus", while Ecuador matches through its currency,
    // USD.
    for (const char* code : {"US", "AU", "BY", "EC"}) // code, two names, a dollar country
        EXPECT_NE(std::find(found.begin(), found.end(), code), found.end()) << code;
    // Asked in capitals here, though the search was in lower case.
    for (const auto& r : list.allRegionData())
        EXPECT_TRUE(RegionList::matchesSearch(r, "US")) << r.code;
    EXPECT_TRUE(std::is_sorted(list.allRegionData().begin(), list.allRegionData().end(),
                               [](const KTRegion& a, const KTRegion& b) { return a.name < b.name; }));

    list.loadRegionData("qqqq", KTCurrencyManager::getPreferredRegionData(), english);
    EXPECT_TRUE(list.allRegionData().empty());
    EXPECT_TRUE(list.indexTitles().empty());
}

TEST(KTRegionTest, CodesOrdersAndHashes) {
    const KTRegion us{"US", "United States", "USD", "en_US", "us"};
    const auto json = us.toJSON();
    EXPECT_EQ(KTRegion::fromJSON(json), us);
    auto missing = json;
    missing.erase("imageName");
    // A missing field or one of the wrong type gives no region at all, not a partly filled one.
    EXPECT_EQ(KTRegion::fromJSON(missing), std::nullopt);
    auto notString = json;
    notString["currency"] = 3;
    EXPECT_EQ(KTRegion::fromJSON(notString), std::nullopt);
    EXPECT_EQ(KTRegion::codingKey("localeIdentifier"), KTRegion::CodingKeys::localeIdentifier);
    EXPECT_EQ(KTRegion::codingKey("flag"), std::nullopt);

    // The name "Zzz" would sort after "United States", so ordering by name would fail here.
    const KTRegion de{"DE", "Zzz", "EUR", "de_DE", "de"};
    EXPECT_TRUE(de < us); // by code, not name
    EXPECT_TRUE(us >= de);
    auto other = us;
    // Only the image name differs, so equality and hash both have to take it in.
    other.imageName = "x";
    EXPECT_NE(other, us);
    EXPECT_NE(std::hash<KTRegion>{}(other), std::hash<KTRegion>{}(us));
}

TEST(LocaleCurrencySymbolTest, SymbolOfTheCurrencyAlone) {
    EXPECT_EQ(localeCurrencySymbol("EUR"), "€");
    // `;` and `=` have a meaning of their own in locale identifiers, so a text holding them must
    // not pass as a currency code.
    EXPECT_EQ(localeCurrencySymbol("a;b=c"), std::nullopt);
}

} // namespace
