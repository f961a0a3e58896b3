/*
 * Pins the app's default lists, fixed numbers and raw-value enumerations to exact values. The
 * quick-action order is built from a currency code, so it is checked code by code, and a missing
 * code falls back to the dollar list. The enumeration parsers turn raw values back into cases and
 * answer with an empty optional for anything they do not know.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/UpdateFrequency.hpp"

TEST(SharedConstants, DefaultQuickActionOrderByLocaleCurrency) {
    using V = std::vector<std::string>;
    // Among the codes tried here the dollar alone opens with a cr_ entry and has a cc_CNY pair, so
    // its list has seven entries where the others have six.
    EXPECT_EQ(makeDefaultQuickActionOrder("USD"),
              (V{"cr_EUR_USD_1.1", "cc_EUR_USD", "cc_GBP_USD", "cc_CNY_USD", "tf_1.5_ATM fee",
                 "currency_rounding", "share"}));
    EXPECT_EQ(makeDefaultQuickActionOrder("GBP"),
              (V{"cc_USD_GBP", "cc_EUR_GBP", "cc_JPY_GBP", "tf_1.5_ATM fee", "currency_rounding", "share"}));
    EXPECT_EQ(makeDefaultQuickActionOrder("JPY"),
              (V{"cc_USD_JPY", "cc_EUR_JPY", "cc_GBP_JPY", "tf_1.5_ATM fee", "currency_rounding", "share"}));
    // The euro's second and third pairs would both be the pound: the third takes the yen.
    EXPECT_EQ(makeDefaultQuickActionOrder("EUR"),
              (V{"cc_USD_EUR", "cc_GBP_EUR", "cc_JPY_EUR", "tf_1.5_ATM fee", "currency_rounding", "share"}));
    // Lower-case usd misses the dollar's own list and is handled like any other code: it gets a
    // pair against USD first and keeps its spelling.
    EXPECT_EQ(makeDefaultQuickActionOrder("usd").front(), "cc_USD_usd"); // case-sensitive
    EXPECT_EQ(makeDefaultQuickActionOrder(std::nullopt), makeDefaultQuickActionOrder("USD"));
    // Built once: the test program starts in en_US.
    EXPECT_EQ(defaultQuickActionOrder(), makeDefaultQuickActionOrder("USD"));
}

TEST(SharedConstants, ListsAndNumbers) {
    EXPECT_EQ(defaultBasicKeypadOrder().size(), 23u);
    EXPECT_EQ(defaultBasicKeypadOrder()[6], "\u00F7");
    EXPECT_EQ(defaultBasicKeypadOrder()[14], "\u2212");
    EXPECT_EQ(defaultWidgetKeypadOrder().size(), 15u);
    EXPECT_EQ(defaultWindowOrder().size(), 5u);
    EXPECT_EQ(iCloudSyncedKeys().size(), 12u);
    // The privacy lock stays on the device.
    EXPECT_EQ(std::count(iCloudSyncedKeys().begin(), iCloudSyncedKeys().end(), "isHidePrivateEnabled"), 0);
    EXPECT_EQ(appIconNames().size(), 16u);
    EXPECT_EQ(appIconNames().back(), "app_icon_16");
    EXPECT_EQ(currencySymbols().size(), 105u);
    EXPECT_EQ(currencySymbols()[99], "WS$");
    EXPECT_EQ(currencySymbols().back(), "zł");
    EXPECT_EQ(exampleCurrencyPair(), (std::vector<std::string>{"USD", "EUR"}));
    EXPECT_EQ(topBarHeight, compactTopBarHeight);
    EXPECT_EQ(smallScreenHeight, 568.0);
    EXPECT_EQ(SharedConstants::appGroupIdentifier, "group.com.halvenworks.quondel");
}

TEST(SharedConstants, RawValueEnumerations) {
    EXPECT_EQ(apDoubleTapFromRawValue(0), APDoubleTap::swapCurrencies);
    EXPECT_EQ(apDoubleTapFromRawValue(3), APDoubleTap::off);
    // Raw values run from 0 to 3. One step past either end gives an empty optional, not the
    // nearest case.
    EXPECT_FALSE(apDoubleTapFromRawValue(4));
    EXPECT_FALSE(apDoubleTapFromRawValue(-1));
    EXPECT_EQ(title(APDoubleTap::allClear), "All Clear");
    EXPECT_EQ(updateFrequencyFromRawValue("everyDay"), UpdateFrequency::everyDay);
    EXPECT_FALSE(updateFrequencyFromRawValue("everyDay "));
    EXPECT_FALSE(updateFrequencyFromRawValue("EveryDay"));
    EXPECT_EQ(title(UpdateFrequency::twoHour), "Every 2 Hours");
    EXPECT_EQ(allUpdateFrequencyCases().size(), 6u);
    // Settings are stored as these raw strings, so each case has to survive the trip out and back.
    for (auto f : allUpdateFrequencyCases())
        EXPECT_EQ(updateFrequencyFromRawValue(rawValue(f)), f);
}
