/*
 * Checks the per-site key and the settings manager built around it. The tests either put raw
 * values into the group and standard stores and read them through the manager, or change settings
 * through the manager and read the result back. The storage key names and value types are
 * therefore part of what is pinned here, not just the manager's own methods.
 */
#include "extensions/web-page/SafariExtensionDefaultsManager.hpp"

#include <gtest/gtest.h>

#include "extensions/web-page/SiteKey.hpp"
#include "extensions/web-page/tests/WebPageTestSupport.hpp"
#include "packages/rates/KTCurrencyManager.hpp"

using foundation::PropertyDictionary;
using foundation::PropertyValue;

TEST(SiteKey, KeepsALanguageFirstPathComponentOnlyWhenMoreFollows) {
    struct Case {
        const char* host;
        const char* path;
        const char* key;
    };
    // Only the first component is tested, so fr behind shop is ignored, and FR fails because codes
    // are compared exactly. A lone /de adds nothing, as no further component follows it.
    const Case cases[] = {
        {"www.example.com", "/de/shop/x", "example.com/de"},
        {"www.example.com", "/de", "example.com"},
        {"www.shop.example.com", "/fr/produit", "shop.example.com/fr"},
        {"example.com", "/shop/fr/x", "example.com"},
        {"example.com", "/FR/x", "example.com"},
        {"example.com", "//de//x", "example.com/de"},
        {"example.com", "", "example.com"},
        {"awww.example.com", "/", "awww.example.com"},
        {"shop.www.example.com", "/", "shop.www.example.com"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(siteKey(c.host, c.path), c.key) << c.host << c.path;
}

TEST(SafariExtensionDefaultsManager, RecentCurrenciesMoveToFrontAndKeepNine) {
    ExtensionStores stores;
    auto& settings = *stores.manager;
    EXPECT_EQ(settings.recentCurrencies(), KTCurrencyManager::defaultFavouriteCurrencyCodes());
    // A list that was never stored reads as the default favourites, but a stored empty list reads
    // as USD alone.
    stores.group->setStringArray({}, "recentCurrencies");
    EXPECT_EQ(settings.recentCurrencies(), std::vector<std::string>{"USD"});

    stores.group->setStringArray({"A01", "A02", "A03", "A04", "A05", "A06", "A07", "A08", "A09"},
                                 "recentCurrencies");
    // A code already in the list moves from fifth place to the front, and the length stays nine.
    settings.addRecentCurrency("A05");
    EXPECT_EQ(settings.recentCurrencies(),
              (std::vector<std::string>{"A05", "A01", "A02", "A03", "A04", "A06", "A07", "A08", "A09"}));
    // A new code makes ten, so the last one, A09, drops out.
    settings.addRecentCurrency("A10");
    EXPECT_EQ(settings.recentCurrencies(),
              (std::vector<std::string>{"A10", "A05", "A01", "A02", "A03", "A04", "A06", "A07", "A08"}));
}

TEST(SafariExtensionDefaultsManager, RecentRegionsMoveToFrontAndKeepSeven) {
    ExtensionStores stores;
    auto& settings = *stores.manager;
    // Nine rows go in, and newest first the seven kept are id8 down to id2. Adding id5 again then
    // only moves it to the front, leaving id8 second and id2 last.
    for (int i = 0; i < 9; ++i)
        settings.addRecentRegion({"R", "Region", "C", "id" + std::to_string(i)});
    settings.addRecentRegion({"R", "Region", "C", "id5"});
    const auto rows = settings.recentRegions();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0][3], "id5");
    EXPECT_EQ(rows[1][3], "id8");
    EXPECT_EQ(rows[6][3], "id2");
    // An entry that is a plain string instead of a row makes the list read as empty.
    stores.group->set(PropertyValue(foundation::PropertyList{PropertyValue("flat")}), "recentRegions");
    EXPECT_TRUE(settings.recentRegions().empty());
}

TEST(SafariExtensionDefaultsManager, ADictionaryWithOneBadValueReadsEmptyAndIsReplaced) {
    ExtensionStores stores;
    auto& settings = *stores.manager;
    // The number 1 is not taken for a boolean inside a dictionary, and this one value spoils the
    // valid a.com entry too.
    stores.group->set(
        PropertyValue(PropertyDictionary{{"a.com", PropertyValue(true)}, {"b.com", PropertyValue(1)}}),
        "websiteExtensionAutoConvert");
    EXPECT_TRUE(settings.websiteExtensionAutoConvert().empty());
    // The write starts from the empty dictionary just read, so a.com is gone from the store
    // afterwards.
    settings.setSiteAutoConvert("c.com", true);
    EXPECT_EQ(settings.websiteExtensionAutoConvert(), (std::map<std::string, bool>{{"c.com", true}}));
    // A stamped write reaches the standard store with the date.
    EXPECT_TRUE(stores.standard->dictionaryForKey("websiteExtensionAutoConvert").has_value());
    EXPECT_TRUE(stores.standard->dateForKey("useDefaultsSyncKey").has_value());
}

TEST(SafariExtensionDefaultsManager, BooleansReadNumbersAndFrequenciesFallBackToTheAppsDefault) {
    ExtensionStores stores;
    auto& settings = *stores.manager;
    EXPECT_FALSE(settings.defaultWebAutoConvertValue());
    // Unlike the values of a per-site dictionary, this single switch accepts the number 1 as true.
    stores.group->setInteger(1, "defaultWebAutoConvertValue");
    EXPECT_TRUE(settings.defaultWebAutoConvertValue());

    EXPECT_EQ(settings.updateFrequencySelected(), ExtensionUpdateFrequency::twoHour);
    stores.group->setString("oneHour", "updateFrequencySelected");
    EXPECT_EQ(settings.updateFrequencySelected(), ExtensionUpdateFrequency::oneHour);
    stores.standard->setString("fiveMinutes", "updateFrequencySelected");
    EXPECT_EQ(settings.updateFrequencySelected(), ExtensionUpdateFrequency::fiveMinutes);
    // The standard store goes before the group store. An unknown word there gives the two-hour
    // default and does not fall through to the group's oneHour.
    stores.standard->setString("fortnightly", "updateFrequencySelected");
    EXPECT_EQ(settings.updateFrequencySelected(), ExtensionUpdateFrequency::twoHour);
    EXPECT_EQ(interval(ExtensionUpdateFrequency::twoHour), 7200);
}

TEST(SafariExtensionDefaultsManager, SitesPastTheCapLeaveEveryDictionaryOldestFirst) {
    ExtensionStores stores;
    auto& settings = *stores.manager;
    settings.setSiteInputCurrency("first.com", "EUR");
    settings.setSiteAutoConvert("first.com", true);
    // Starting at 1 adds one site fewer than the cap, so with first.com the cap is met exactly and
    // nothing is dropped yet.
    for (std::size_t i = 1; i < SafariExtensionDefaultsManager::kMaximumSites; ++i)
        settings.setSiteOutputCurrency("site" + std::to_string(i) + ".com", "USD");
    EXPECT_TRUE(settings.websiteExtensionInputCurrency().contains("first.com"));
    // One site too many: first.com, the oldest, leaves the input and auto-convert dictionaries
    // although this write is for the output one.
    settings.setSiteOutputCurrency("one-more.com", "USD");
    EXPECT_FALSE(settings.websiteExtensionInputCurrency().contains("first.com"));
    EXPECT_FALSE(settings.websiteExtensionAutoConvert().contains("first.com"));
    // first.com never had an output currency, so the loop's sites and this last one make up
    // exactly the cap.
    EXPECT_EQ(settings.websiteExtensionOutputCurrency().size(),
              SafariExtensionDefaultsManager::kMaximumSites);
}
