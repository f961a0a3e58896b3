/*
 * Drives HTMLCurrencyConverter on small in-memory pages, checking what it has decided by the time
 * it is open and what convert and convertArray pass to their callbacks. Stored choices are written
 * to ExtensionStores before the page is opened, so that the converter can take them into account.
 * Tests that depend on the age or the values of the rates install a CountingForex for their own
 * scope.
 */
#include "extensions/web-page/HTMLCurrencyConverter.hpp"
#include "extensions/web-page/SiteKey.hpp"

#include <gtest/gtest.h>

#include "extensions/web-page/tests/WebPageTestSupport.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/foundation/Date.hpp"

namespace {

// The defaults give a converter nothing to go on: no language tag, no description, no marker and
// no price, so a test sets just the fields it is about.
struct Page {
    std::string host = "shop.test";
    std::string path = "/";
    std::optional<std::string> lang;
    std::string description;
    std::string body = "<p>Nothing</p>";
};

HTMLCurrencyConverter open(const Page& page, std::string to = "USD") {
    return HTMLCurrencyConverter(page.host, page.path, page.lang, page.description, page.body, std::move(to));
}

const std::string kFrench =
    "Bienvenue dans notre boutique en ligne. Nous proposons des vêtements, des chaussures et des "
    "accessoires pour toute la famille, livrés rapidement partout en France.";

} // namespace

TEST(HTMLCurrencyConverter, RecognisesTheConversionMarkerOfASupportedCode) {
    ExtensionStores stores;
    Page page;
    // The marker appears twice and both copies must go from the modified data. The currency it
    // names becomes the source, although the visible price shows a dollar sign.
    page.body = "<p>12,00 $</p><!--Varnel: Converted To EUR --><i>x</i><!--Varnel: Converted To EUR -->";
    auto converter = open(page);
    EXPECT_TRUE(converter.websiteAlreadyConverted());
    EXPECT_EQ(converter.fromCurrencyCode(), "EUR");
    EXPECT_FALSE(converter.fromCurrencyLocale().has_value());
    EXPECT_EQ(converter.websiteModifiedData(), "<p>12,00 $</p><i>x</i>");
    // The callback leaves this empty on success, so the comparison below also fails if convert
    // succeeds or never calls back.
    std::optional<KTCurrencyDetectorError> error;
    converter.convert("shop.test", [&](HTMLCurrencyConverter::HTMLResult r) {
        if (!r.isSuccess()) error = r.error();
    });
    EXPECT_EQ(error, KTCurrencyDetectorError::custom("Input Error"));

    // Neither comment counts as a marker: XYZ is no supported code, and the second has a line
    // break where a space belongs. The body therefore stays as it was.
    page.body = "<!--Varnel: Converted To XYZ --><!--Varnel: Converted To\nEUR -->";
    auto unknown = open(page);
    EXPECT_FALSE(unknown.websiteAlreadyConverted());
    EXPECT_EQ(unknown.websiteModifiedData(), page.body);
    EXPECT_FALSE(unknown.fromCurrencyCode().has_value());
}

TEST(HTMLCurrencyConverter, DecidesTheSourceCurrencyByTheFirstRuleThatApplies) {
    struct Case {
        const char* name;
        std::optional<std::string> region;
        std::optional<std::string> input;
        std::optional<std::string> lang;
        const char* host;
        const char* path;
        bool marker;
        std::optional<std::string> code;
        std::optional<std::string> locale; // "auto": the automatic locale of the code
    };
    // Compared with each other, the rows give the order: a stored input or region beats the
    // marker, and a stored region beats the language tag. A stored "--" also keeps the tag from
    // deciding, so de-CH then yields no currency. The listed site is told from its fr tag by the
    // locale alone, de_DE against en_FR, as both mean EUR.
    const Case cases[] = {
        {"marker, stored input", std::nullopt, "USD", std::nullopt, "shop.test", "/", true, "USD", "auto"},
        {"stored region", "de_CH", std::nullopt, "ja", "shop.test", "/", false, "CHF", "de_CH"},
        {"no region, input", "--", "GBP", "de-CH", "shop.test", "/", false, "GBP", "auto"},
        {"no region alone", "--", std::nullopt, "de-CH", "shop.test", "/", false, std::nullopt, std::nullopt},
        {"tag with region", std::nullopt, std::nullopt, "de-CH", "shop.test", "/", false, "CHF", "de_CH"},
        {"ja", std::nullopt, std::nullopt, "ja", "shop.test", "/", false, "JPY", "en_JP"},
        {"fr", std::nullopt, std::nullopt, "fr", "shop.test", "/", false, "EUR", "en_FR"},
        {"en", std::nullopt, std::nullopt, "en", "shop.test", "/", false, std::nullopt, std::nullopt},
        {"listed site", std::nullopt, std::nullopt, "fr", "shop.example.com", "/de/x", false, "EUR", "de_DE"},
        {"marker, region", "de_CH", std::nullopt, std::nullopt, "shop.test", "/", true, "CHF", "de_CH"},
    };
    for (const Case& c : cases) {
        // Fresh stores for each row, so one row's stored choices can't decide the next.
        ExtensionStores stores;
        // Choices must be stored under the key made from the same host and path that the page is
        // opened with, or the converter would not find them.
        const std::string site = siteKey(c.host, c.path);
        if (c.region) stores.manager->setSiteRegionIdentifier(site, *c.region);
        if (c.input) stores.manager->setSiteInputCurrency(site, *c.input);
        Page page{c.host, c.path, c.lang, "", c.marker ? "<!--Varnel: Converted To EUR -->" : "<p/>"};
        const auto converter = open(page);
        EXPECT_EQ(converter.fromCurrencyCode(), c.code) << c.name;
        std::optional<std::string> locale;
        if (converter.fromCurrencyLocale()) locale = converter.fromCurrencyLocale()->identifier();
        // A row marked "auto" must also have a code, because it is dereferenced here.
        if (c.locale == "auto")
            EXPECT_EQ(locale, KTCurrencyManager::getCurrencyAutoLocale(*c.code, true).identifier()) << c.name;
        else
            EXPECT_EQ(locale, c.locale) << c.name;
    }
}

TEST(HTMLCurrencyConverter, ForcesEnglishUnlessTheDescriptionIsInAnotherLanguage) {
    EXPECT_FALSE(HTMLCurrencyConverter::forcesEnglishNative(kFrench));
    EXPECT_TRUE(HTMLCurrencyConverter::forcesEnglishNative(
        "Welcome to our online shop. We sell clothes, shoes and accessories for the whole family."));
    // An empty description gives the same answer as an English one.
    EXPECT_TRUE(HTMLCurrencyConverter::forcesEnglishNative(""));
}

TEST(HTMLCurrencyConverter, ReadsTheSiteTableLeniently) {
    varnel_testing::TempDir dir;
    const auto bundle = foundation::Bundle::open(dir.path());
    ASSERT_TRUE(bundle);
    // The table has not been written yet: a missing file means no region, not a failure.
    EXPECT_FALSE(HTMLCurrencyConverter::regionForWebsite("example.com", *bundle));
    const auto write = [&](std::string_view text) {
        ASSERT_TRUE(foundation::files::writeAtomically(dir.path() / "website_region.json", text).isSuccess());
    };
    write(R"({"example.com": "en_GB", "example.com/de": "de_DE"})");
    EXPECT_EQ(HTMLCurrencyConverter::regionForWebsite("www.shop.example.com", *bundle)->identifier(),
              "en_GB");
    // The entry with the path wins; falling back to the plain host would give en_GB.
    EXPECT_EQ(HTMLCurrencyConverter::regionForWebsite("a.example.com/de", *bundle)->identifier(), "de_DE");
    EXPECT_FALSE(HTMLCurrencyConverter::regionForWebsite("other.org", *bundle));
    // The same bundle object is asked again after each write, so the lookup has to see the new
    // file. A value that is no string counts as no entry.
    write(R"({"example.com": 3})");
    EXPECT_FALSE(HTMLCurrencyConverter::regionForWebsite("example.com", *bundle));
    write("{not json");
    EXPECT_FALSE(HTMLCurrencyConverter::regionForWebsite("example.com", *bundle));
}

TEST(HTMLCurrencyConverter, DownloadsRatesOnlyWhenTheyAreStale) {
    ExtensionStores stores;
    varnel_testing::VirtualTime time;
    // Rates 600 seconds old are stale for the five-minute setting (300) and fresh for the hourly
    // one (3600).
    auto forex = std::make_shared<CountingForex>(foundation::Date::now().addingTimeInterval(-600));
    // Held in an optional so that emplace can end this installation before the next one begins.
    std::optional<InstalledForex> installed(std::in_place, forex);
    stores.group->setString("fiveMinutes", "updateFrequencySelected");
    EXPECT_TRUE(open(Page()).startedRateDownload());
    stores.group->setString("oneHour", "updateFrequencySelected");
    EXPECT_FALSE(open(Page()).startedRateDownload());
    // No date at all counts as stale, even though the frequency is still the hourly one.
    installed.emplace(std::make_shared<CountingForex>(std::nullopt));
    EXPECT_TRUE(open(Page()).startedRateDownload());
    // Only the first page asked this service: the second found fresh rates, and the third went to
    // the replacement.
    EXPECT_EQ(forex->downloads, 1);
}

TEST(HTMLCurrencyConverter, ConvertsTextNodesAndMarkupOfTheDecidedCurrency) {
    ExtensionStores stores;
    InstalledForex rates(std::make_shared<CountingForex>(foundation::Date::now()));
    Page page;
    page.lang = "de-CH";
    page.body = "<p>Preis: CHF 120.00</p>";
    auto converter = open(page);
    std::vector<std::string> converted;
    // Texts keep their positions, and those without a price come back unchanged, so the caller can
    // match results to its nodes by index.
    converter.convertArray({"Preis:", "CHF 120.00", "Versand gratis"}, std::nullopt,
                           [&](HTMLCurrencyConverter::ArrayResult r) {
                               ASSERT_TRUE(r.isSuccess()) << r.error().text();
                               converted = r.value();
                           });
    // An ASSERT inside the callback leaves only the callback, so this check is what stops the test
    // before it indexes an empty vector.
    ASSERT_EQ(converted.size(), 3u);
    EXPECT_EQ(converted[0], "Preis:");
    // 150 is what 120 francs give at 0.8 francs to the dollar (120 / 0.8).
    EXPECT_EQ(converted[1], "$150");
    EXPECT_EQ(converted[2], "Versand gratis");

    std::string markup;
    converter.convert("shop.test", [&](HTMLCurrencyConverter::HTMLResult r) {
        ASSERT_TRUE(r.isSuccess()) << r.error().text();
        markup = r.value();
    });
    // This is the marker form the first test reads back, by which a page that is already converted
    // is recognised.
    EXPECT_NE(markup.find("<!--Varnel: Converted To USD -->"), std::string::npos) << markup;
    EXPECT_EQ(markup.find("CHF 120.00"), std::string::npos) << markup;
}
