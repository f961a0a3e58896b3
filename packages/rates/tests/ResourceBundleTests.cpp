// The shipped bundle holds every resource the package reads, in a form it can read.
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTLatestExchangeData.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/graphics/Image.hpp"
#include "platform/testing/Testing.hpp"

TEST(ResourceBundle, EverySupportedCodeHasADecodableDetail) {
    // Captured for the whole loop, so the last check also fails if a detail loads but something is
    // printed on the way.
    varnel_testing::ConsoleCapture console;
    for (const auto& code : KTCurrencyManager::supportedCurrencyCodes()) {
        const auto detail = KTCurrencyManager::getCurrencyDetail(code);
        ASSERT_TRUE(detail) << code;
        EXPECT_FALSE(detail->name.empty()) << code;
        EXPECT_FALSE(detail->symbols.official.empty()) << code;
        // The flag is checked in both directions: true for these three codes and false for the
        // others.
        const bool digital = code == "BTC" || code == "ETH" || code == "LTC";
        EXPECT_EQ(detail->crypto, digital) << code;
    }
    EXPECT_TRUE(console.lines().empty());
}

TEST(ResourceBundle, CurrencyListAndFlags) {
    const auto currencies = KTCurrencyManager::loadCurrencyData(KTForexBundle::bundle());
    ASSERT_EQ(currencies.size(), 153u);
    // As a set drops duplicates, reaching the size of the list again proves that no code is listed
    // twice.
    std::set<std::string> codes;
    for (const auto& currency : currencies) {
        codes.insert(currency.code);
        ASSERT_TRUE(currency.flagImageName) << currency.code;
        const auto flag = currency.FlagUIImage();
        ASSERT_TRUE(flag) << currency.code << " " << *currency.flagImageName;
        // FlagUIImage can also return a symbol, so a non-empty result alone would not prove that a
        // flag picture was found.
        EXPECT_FALSE(flag->isSymbol());
        EXPECT_GT(flag->width(), 0);
    }
    EXPECT_EQ(codes.size(), 153u);
    const auto euro = std::find_if(currencies.begin(), currencies.end(),
                                   [](const KTCurrency& c) { return c.code == "EUR"; });
    // Must stop the test here, since the lines below dereference the iterator.
    ASSERT_NE(euro, currencies.end());
    EXPECT_EQ(euro->sfSymbolName, "eurosign");
    EXPECT_EQ(euro->flagImageName, "EU");
}

TEST(ResourceBundle, RegionMapNamesAvailableLocales) {
    const auto regions = KTCurrencyManager::getPreferredRegionData();
    EXPECT_GT(regions.size(), 200u);
    for (const auto& [region, identifier] : regions) {
        // An identifier the locale library does not know could not be turned into a usable locale
        // later.
        EXPECT_TRUE(foundation::Locale::isAvailableIdentifier(identifier)) << region << " → " << identifier;
    }
    EXPECT_EQ(regions.at("CH"), "de_CH");
    const auto franc = KTCurrencyManager::getRegionDataForCurrency("CHF");
    // One currency can belong to several regions, so the lookup returns a collection: the franc
    // has to bring both Switzerland and Liechtenstein.
    EXPECT_TRUE(franc.contains("CH") && franc.contains("LI")) << franc.size();
    EXPECT_GT(KTCurrencyManager::getRegionDataForCurrency("EUR").size(), 15u);
    EXPECT_EQ(KTCurrencyManager::getCurrencyAutoLocale("JPY", true).identifier(), "ja_JP");
    // The dollar is used in more than one country, so this fixes which locale wins.
    EXPECT_EQ(KTCurrencyManager::getCurrencyAutoLocale("USD", true).identifier(), "en_US");
}

TEST(ResourceBundle, BackupRatesDecode) {
    // Despite its plist extension, the resource holds the JSON text that
    // KTLatestExchangeData::decode reads.
    const auto path = KTForexBundle::bundle().pathForResource("latest", "plist");
    ASSERT_TRUE(path);
    const auto bytes = foundation::files::read(*path);
    ASSERT_TRUE(bytes.isSuccess());
    const auto backup = KTLatestExchangeData::decode(bytes.value());
    ASSERT_TRUE(backup.isSuccess()) << backup.error().description;
    EXPECT_EQ(backup.value().base, "USD");
    // The format allows this date to be missing, but the backup has to carry it.
    ASSERT_TRUE(backup.value().downloadedOn);
    for (const auto& code : KTCurrencyManager::supportedCurrencyCodes()) {
        const auto rate = backup.value().getExchangeRate("USD", code);
        ASSERT_TRUE(rate) << code;
        // A zero would pass the decoder and then become an infinite rate in the opposite
        // direction, so only positive rates will do.
        EXPECT_GT(*rate, 0) << code;
    }
}
