/*
 * Checks the currency catalogue: the fixed code lists, the list read from currency_data.json, the
 * detail file of each currency and the choice of a locale from the region map. Catalogue tests
 * write small JSON files into a temporary bundle and then call the manager, whose static functions
 * take that bundle as an argument. Broken content mostly gives an empty result and console lines,
 * while a missing region map or a missing detail file of a supported code stops the process. The
 * fixture turns such a stop into an exception that tests can catch.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/tests/support/TempBundle.hpp"
#include "platform/testing/Testing.hpp"

namespace {

std::vector<std::string> codesOf(const std::vector<KTCurrency>& currencies) {
    std::vector<std::string> codes;
    for (const auto& c : currencies)
        codes.push_back(c.code);
    return codes;
}

// Builds one catalogue entry as JSON. The code and name go in unescaped, so they must not hold
// quotes or backslashes. Without the flag name the entry is valid JSON that the loader leaves out.
std::string entry(const std::string& code, const std::string& name = "N", bool withFlag = true) {
    std::string text = R"({"code":")" + code + R"(","name":")" + name +
                       R"(","symbol":"$","sfSymbolName":"","countryCodes":["US"])";
    if (withFlag) text += R"(,"flagImageName":"US")";
    return text + "}";
}

// gtest makes a new fixture for each test, so files written to the bundle do not carry over to the
// next one.
class CatalogFixture : public ::testing::Test {
  protected:
    TempBundle temp;
    varnel_testing::ConsoleCapture console;
    varnel_testing::FatalCatcher fatal;
};

} // namespace

TEST(KTCurrencyManagerCodes, Lists) {
    const auto& supported = KTCurrencyManager::supportedCurrencyCodes();
    ASSERT_EQ(supported.size(), 153u);
    EXPECT_EQ(std::vector<std::string>(supported.end() - 3, supported.end()),
              KTCurrencyManager::supportedDigitalCurrencyCodes());
    // Only the first 141 codes are in alphabetical order, ending with ZMW. Nine more follow at 141
    // to 149 in no promised order, then the three digital ones, which makes 153.
    EXPECT_TRUE(std::is_sorted(supported.begin(), supported.begin() + 141));
    EXPECT_EQ(supported[140], "ZMW");
    std::vector<std::string> unique = supported;
    std::sort(unique.begin(), unique.end());
    // In a sorted copy equal codes would be neighbours, so unique reaching the end proves that no
    // code is listed twice.
    EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end());
    EXPECT_EQ(KTCurrencyManager::majorCurrencyCodes(),
              (std::vector<std::string>{"USD", "GBP", "EUR", "AUD", "JPY", "BTC", "CNY", "CAD", "HKD"}));
}

// The currency of the locale goes in front only when it is not yet among the major ones.
// Switzerland adds CHF; Germany's EUR is already there and is not moved; "de" has no region and so
// adds nothing.
TEST(KTCurrencyManagerCodes, DefaultFavouritesFollowTheLocaleOfFirstUse) {
    const auto& majors = KTCurrencyManager::majorCurrencyCodes();
    struct Case {
        const char* locale;
        std::vector<std::string> expected;
    };
    std::vector<std::string> swiss = majors;
    swiss.insert(swiss.begin(), "CHF");
    const std::vector<Case> cases = {{"de_CH", swiss}, {"de_DE", majors}, {"en_US", majors}, {"de", majors}};
    for (const auto& c : cases) {
        varnel_testing::PinnedLocale pinned(c.locale);
        // The list is made once and kept, so without a reset the second case would still see the
        // list of the first.
        KTCurrencyManager::resetDefaultFavouriteCurrencyCodesForTesting();
        EXPECT_EQ(KTCurrencyManager::defaultFavouriteCurrencyCodes(), c.expected) << c.locale;
    }
    {
        varnel_testing::PinnedLocale pinned("de_CH");
        KTCurrencyManager::resetDefaultFavouriteCurrencyCodesForTesting();
        const auto& first = KTCurrencyManager::defaultFavouriteCurrencyCodes();
        varnel_testing::PinnedLocale later("ja_JP");
        // Comparing addresses shows that the same list is returned, not an equal one made anew for
        // Japan.
        EXPECT_EQ(&KTCurrencyManager::defaultFavouriteCurrencyCodes(), &first); // fixed once made
        EXPECT_EQ(first.front(), "CHF");
    }
    // Drops the Swiss list so that later tests in this process do not inherit it.
    KTCurrencyManager::resetDefaultFavouriteCurrencyCodesForTesting();
}

// A bad entry costs only itself, but a top-level value that is not a list, such as "version":2,
// empties the whole catalogue without a message. The error line appears only for text that is not
// JSON or for a bare number; a top-level list gives an empty result silently.
TEST_F(CatalogFixture, CurrencyListRules) {
    struct Case {
        const char* name;
        std::string contents;
        std::vector<std::string> codes;
        bool errorLine;
    };
    const std::vector<Case> cases = {
        {"sorted by code",
         R"({"data":[)" + entry("USD") + "," + entry("EUR") + "," + entry("BTC") + "]}",
         {"BTC", "EUR", "USD"},
         false},
        {"entry without a flag name",
         R"({"data":[)" + entry("USD") + "," + entry("EUR", "N", false) + "]}",
         {"USD"},
         false},
        {"codes outside the lists, lower case",
         R"({"data":[)" + entry("XYZ") + "," + entry("usd") + "," + entry("GBP") + "]}",
         {"GBP"},
         false},
        {"bad entries skipped",
         R"({"data":[1,"x",{"code":"USD"},)" + entry("JPY") +
             R"(,{"code":"EUR","name":"N","symbol":"$","sfSymbolName":"","countryCodes":"DE","flagImageName":"EU"}]})",
         {"JPY"},
         false},
        {"another key with a number", R"({"data":[)" + entry("USD") + R"(],"version":2})", {}, false},
        {"another key with a list is fine",
         R"({"data":[)" + entry("USD") + R"(],"more":[]})",
         {"USD"},
         false},
        {"no data key", R"({"other":[]})", {}, false},
        {"empty object", "{}", {}, false},
        {"top-level list", "[]", {}, false},
        {"top-level number", "12", {}, true},
        {"not JSON", "{data", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture of its own for each row, so that an error line from one row is not counted in
        // the next.
        varnel_testing::ConsoleCapture lines;
        temp.write("currency_data.json", c.contents);
        EXPECT_EQ(codesOf(KTCurrencyManager::loadCurrencyData(temp.bundle())), c.codes);
        EXPECT_EQ(lines.contains("Error parsing currency_data.json"), c.errorLine);
    }
    // A missing catalogue file is tolerated, unlike a missing region map.
    temp.remove("currency_data.json");
    EXPECT_TRUE(KTCurrencyManager::loadCurrencyData(temp.bundle()).empty());
}

// Sorting by code must be stable: both USD entries are kept, and "second" stays ahead of "third"
// as in the file.
TEST_F(CatalogFixture, DuplicatesKeepFileOrder) {
    temp.write("currency_data.json", R"({"data":[)" + entry("USD", "second") + "," + entry("EUR") + "," +
                                         entry("USD", "third") + "," + entry("AUD") + "]}");
    const KTCurrencyManager manager(temp.bundle());
    const auto& all = manager.allSupportedCurrencyObjects();
    ASSERT_EQ(codesOf(all), (std::vector<std::string>{"AUD", "EUR", "USD", "USD"}));
    EXPECT_EQ(all[2].name, "second");
    EXPECT_EQ(all[3].name, "third");
    EXPECT_EQ(manager.getSupportedCurrencyObjects(), all);
}

TEST_F(CatalogFixture, LookupsGiveThePlaceholder) {
    temp.write("currency_data.json", R"({"data":[)" + entry("USD") + "," + entry("EUR") + "]}");
    const KTCurrencyManager manager(temp.bundle());
    EXPECT_EQ(manager.getCurrencyObject("USD").code, "USD");
    // Lookups are case-sensitive, so "usd" counts as unknown even though USD is in the catalogue.
    const auto placeholder = manager.getCurrencyObject("usd");
    EXPECT_EQ(placeholder, KTCurrencyManager::placeholderCurrency());
    EXPECT_EQ(placeholder.code, "NAN");
    EXPECT_EQ(placeholder.name, "Not Available");
    EXPECT_FALSE(placeholder.flagImageName);
    // An unknown code yields a placeholder in its own place, so results line up with the codes
    // asked for.
    EXPECT_EQ(codesOf(manager.getCurrencyObjects({"EUR", "XYZ", "USD"})),
              (std::vector<std::string>{"EUR", "NAN", "USD"}));
}

TEST_F(CatalogFixture, DetailsOnlyForCatalogCodes) {
    temp.write("USD.json", TempBundle::detailJSON("US Dollar", {"US"}));
    ASSERT_TRUE(KTCurrencyManager::getCurrencyDetail("USD", temp.bundle()));
    EXPECT_EQ(KTCurrencyManager::getCurrencyDetail("USD", temp.bundle())->countries,
              std::vector<std::string>{"US"});

    // Unknown codes never become a path and never stop the process.
    temp.write("XYZ.json", TempBundle::detailJSON("Fake", {"US"}));
    // XYZ has a valid file in the bundle and is refused all the same: the code is checked against
    // the known codes, not against the files present.
    for (const char* code : {"NAN", "XYZ", "usd", "../USD", "", "US D"}) {
        EXPECT_FALSE(KTCurrencyManager::getCurrencyDetail(code, temp.bundle())) << code;
    }
    EXPECT_TRUE(console.contains("No currency detail for \"NAN\""));

    // EUR is a supported code, so its missing file means a broken installation and stops the
    // process. A file that exists but lacks members, like the one for GBP below, only gives no
    // detail.
    EXPECT_THROW(KTCurrencyManager::getCurrencyDetail("EUR", temp.bundle()), varnel_testing::FatalStop);

    temp.write("GBP.json", R"({"name":"Pound"})");
    varnel_testing::ConsoleCapture lines;
    EXPECT_FALSE(KTCurrencyManager::getCurrencyDetail("GBP", temp.bundle()));
    const auto printed = lines.lines();
    // The first line names the file and the second gives the reader's own reason.
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0], "Error parsing GBP.json");
    EXPECT_FALSE(printed[1].empty());
}

TEST_F(CatalogFixture, RegionData) {
    // Caught by hand instead of with EXPECT_THROW so that the message can be compared too.
    try {
        KTCurrencyManager::getPreferredRegionData(temp.bundle());
        FAIL() << "a missing region map stops the process";
    } catch (const varnel_testing::FatalStop& stop) {
        EXPECT_STREQ(stop.what(), "Failed to load preferred_region_data from bundle.");
    }
    temp.write("preferred_region_data.json", R"({"CH":"de_CH","LI":"de_LI","DE":"de_DE","AT":"de_AT"})");
    EXPECT_EQ(KTCurrencyManager::getPreferredRegionData(temp.bundle()).size(), 4u);
    // Regions are picked by the currency their locale uses: de_CH and de_LI both use the franc,
    // while the German and Austrian locales use the euro.
    EXPECT_EQ(KTCurrencyManager::getRegionDataForCurrency("CHF", temp.bundle()),
              (std::map<std::string, std::string>{{"CH", "de_CH"}, {"LI", "de_LI"}}));
    EXPECT_TRUE(KTCurrencyManager::getRegionDataForCurrency("JPY", temp.bundle()).empty());
    EXPECT_TRUE(KTCurrencyManager::getRegionDataForCurrency("chf", temp.bundle()).empty());

    temp.write("preferred_region_data.json", R"({"CH":1})");
    varnel_testing::ConsoleCapture lines;
    EXPECT_TRUE(KTCurrencyManager::getPreferredRegionData(temp.bundle()).empty());
    EXPECT_TRUE(KTCurrencyManager::getRegionDataForCurrency("CHF", temp.bundle()).empty());
    // Each of the two calls reads the file again and prints two lines, which makes four.
    ASSERT_EQ(lines.lines().size(), 4u);
    EXPECT_EQ(lines.lines()[0], "Error parsing preferred_region_data.json");
}

// Fixes the order in which a locale is chosen. A single country with a known locale decides at
// once. With several countries, forcing takes the first one unchecked; otherwise they are tried in
// file order, the English locale before the mapped one. When nothing fits, the current locale is
// used.
TEST_F(CatalogFixture, AutoLocaleRules) {
    varnel_testing::PinnedLocale pinned("ja_JP");
    temp.write("preferred_region_data.json",
               R"({"CH":"de_CH","LI":"de_LI","JP":"ja_JP","FR":"fr_FR","DE":"de_DE","ZZ":"xx_ZZ"})");
    temp.write("JPY.json", TempBundle::detailJSON("Yen", {"JP"}));
    temp.write("CHF.json", TempBundle::detailJSON("Franc", {"LI", "CH"}));
    // Mixed case on purpose: "zz" and "fr" must be upper-cased before they match the region map or
    // form a locale.
    temp.write("EUR.json", TempBundle::detailJSON("Euro", {"zz", "fr", "DE"}));
    temp.write("XDR.json", TempBundle::detailJSON("SDR", {}));
    temp.write("ANG.json", TempBundle::detailJSON("Guilder", {"ZZ"}));
    struct Case {
        const char* code;
        bool force;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"JPY", true, "ja_JP"}, // one country with a known locale wins even when forced
        {"JPY", false, "ja_JP"},
        {"CHF", true, "en_LI"},  // several countries, forced: "en_" + first, upper-cased
        {"CHF", false, "en_LI"}, // an English locale of the region comes first when the platform has it
        {"EUR", true, "en_ZZ"},  // forced, whether or not the platform knows it
        {"EUR", false, "en_FR"}, // "en_ZZ" is unknown and "xx_ZZ" too; "en_FR" is known
        {"XDR", true, "ja_JP"},  // no countries: the current locale
        {"ANG", false, "ja_JP"}, // one country without a known locale and nothing else
        {"usd", false, "ja_JP"}, // no detail
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KTCurrencyManager::getCurrencyAutoLocale(c.code, c.force, temp.bundle()).identifier(),
                  c.expected)
            << c.code << (c.force ? " forced" : "");
    }
    // A list instead of an object makes the map unreadable. Even when forced, the result is then
    // the current locale and not en_JP.
    temp.write("preferred_region_data.json", "[1]");
    EXPECT_EQ(KTCurrencyManager::getCurrencyAutoLocale("JPY", true, temp.bundle()).identifier(), "ja_JP");
    temp.remove("preferred_region_data.json");
    EXPECT_THROW(KTCurrencyManager::getCurrencyAutoLocale("JPY", true, temp.bundle()),
                 varnel_testing::FatalStop);
}

// Gives one locale per country, in the order of the countries, without removing repeats. CH and LI
// both map to de_CH, so it appears twice; FR maps to a locale the platform does not know and IT
// has no entry, so both drop out.
TEST_F(CatalogFixture, PreferredLocales) {
    temp.write("preferred_region_data.json", R"({"CH":"de_CH","LI":"de_CH","FR":"xx_FR"})");
    temp.write("CHF.json", TempBundle::detailJSON("Franc", {"CH", "LI", "FR", "IT"}));
    std::vector<std::string> identifiers;
    for (const auto& locale : KTCurrencyManager::getCurrencyPreferredLocales("CHF", temp.bundle())) {
        identifiers.push_back(locale.identifier());
    }
    EXPECT_EQ(identifiers, (std::vector<std::string>{"de_CH", "de_CH"}));
    EXPECT_TRUE(KTCurrencyManager::getCurrencyPreferredLocales("NAN", temp.bundle()).empty());
    // One value of the wrong type spoils the whole map, as in the region test.
    temp.write("preferred_region_data.json", R"({"CH":false})");
    EXPECT_TRUE(KTCurrencyManager::getCurrencyPreferredLocales("CHF", temp.bundle()).empty());
}

TEST(KTForexBundle, FoundBesideTheBuild) {
    const auto found = KTForexBundle::find();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->bundlePath().filename(), "KTForex_KTForex.bundle");
    // Both ways to the bundle must end at the same directory.
    EXPECT_EQ(KTForexBundle::bundle().bundlePath(), found->bundlePath());
}
