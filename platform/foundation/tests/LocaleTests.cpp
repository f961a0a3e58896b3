/*
 * Checks how a locale identifier is split into language, region and currency, how a region is
 * named in a given language, which identifiers count as available and where the current locale
 * comes from. The current locale is state shared by the whole program. A test that clears it with
 * setCurrent(std::nullopt), so that the environment decides, puts en_US back before it ends,
 * because the last test expects en_US as soon as its own pin is gone.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Locale.hpp"
#include "platform/testing/Testing.hpp"

using foundation::Locale;

TEST(Locale, PartsAndCurrencies) {
    struct Row {
        const char* id;
        const char* language;
        const char* region;
        const char* currency;
    } rows[] = {
        {"de_CH", "de", "CH", "CHF"}, {"de-DE", "de", "DE", "EUR"},   {"en_US.UTF-8", "en", "US", "USD"},
        {"ja_JP", "ja", "JP", "JPY"}, {"de", "de", nullptr, nullptr}, {"en_FR", "en", "FR", "EUR"},
    };
    // A null region or currency in a row means an empty optional, so "de" must give neither.
    // "en_FR" shows that the currency follows the region and not the language: EUR.
    for (const auto& row : rows) {
        Locale locale(row.id);
        EXPECT_EQ(locale.languageCode(), std::optional<std::string>(row.language)) << row.id;
        EXPECT_EQ(locale.regionCode(), row.region ? std::optional<std::string>(row.region) : std::nullopt)
            << row.id;
        EXPECT_EQ(locale.currencyCode(),
                  row.currency ? std::optional<std::string>(row.currency) : std::nullopt)
            << row.id;
    }
}

TEST(Locale, KeywordsStayAndPosixModifiersGo) {
    Locale rupees("en_US@currency=INR");
    EXPECT_EQ(rupees.identifier(), "en_US@currency=INR");
    EXPECT_EQ(rupees.regionCode(), "US");
    EXPECT_EQ(rupees.currencyCode(), "INR");
    EXPECT_EQ(Locale("en_US.UTF-8@currency=INR").currencyCode(), "INR");
    // Unlike currency=INR, the modifier "euro" has no key and value, so it is dropped together
    // with the charset, and the de_DE that is left still gives EUR.
    for (const char* modifier : {"de_DE@euro", "de_DE.UTF-8@euro"}) {
        EXPECT_EQ(Locale(modifier).identifier(), "de_DE") << modifier;
        EXPECT_EQ(Locale(modifier).currencyCode(), "EUR") << modifier;
    }

    // A locale that is still set would win over LC_ALL, so it is cleared before the variable is
    // read.
    Locale::setCurrent(std::nullopt);
    {
        varnel_testing::ScopedEnv all("LC_ALL", "en_US.UTF-8@currency=INR");
        EXPECT_EQ(Locale::current().currencyCode(), "INR");
    }
    Locale::setCurrent(Locale("en_US"));
}

TEST(Locale, RegionNames) {
    EXPECT_EQ(Locale("en").localizedStringForRegionCode("DE"), "Germany");
    EXPECT_EQ(Locale("de").localizedStringForRegionCode("DE"), "Deutschland");
    EXPECT_FALSE(Locale("en").localizedStringForRegionCode("QQ"));
    EXPECT_FALSE(Locale("en").localizedStringForRegionCode(""));
}

TEST(Locale, AvailableIdentifiersAddEnglishForEveryCurrencyRegion) {
    EXPECT_TRUE(Locale::isAvailableIdentifier("de_CH"));
    EXPECT_TRUE(Locale::isAvailableIdentifier("en_FR"));
    EXPECT_TRUE(Locale::isAvailableIdentifier("en_JP"));
    EXPECT_FALSE(Locale::isAvailableIdentifier("xx_YY"));
}

TEST(Locale, CurrentIsPinnedOrTakenFromTheEnvironment) {
    {
        varnel_testing::PinnedLocale pinned("de_CH");
        EXPECT_EQ(Locale::current().identifier(), "de_CH");
    }
    EXPECT_EQ(Locale::current().identifier(), "en_US");
    Locale::setCurrent(std::nullopt);
    varnel_testing::ScopedEnv all("LC_ALL", "fr_FR.UTF-8");
    EXPECT_EQ(Locale::current().identifier(), "fr_FR");
    Locale::setCurrent(Locale("en_US"));
}
