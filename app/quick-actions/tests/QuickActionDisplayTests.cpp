#include <gtest/gtest.h>

#include "app/quick-actions/QuickActionDisplay.hpp"

namespace {

QuickActionDisplayContext context(FontMode mode = FontMode::mode1) {
    QuickActionDisplayContext c;
    c.fontMode = mode;
    c.outputCurrencyCode = "EUR";
    return c;
}

TEST(QuickActionDisplay, TitlesIconsAndEditButtonsOfEveryKind) {
    const QuickActionDisplayContext c = context(FontMode::mode0);
    struct Case {
        const char* code;
        QuickActionDisplay expected;
    };
    const Case cases[] = {
        {"share", {"Share", QuickActionAssetIcon{"k_share"}, false}},
        {"cam", {"Camera", QuickActionAssetIcon{"k_cam"}, false}},
        {"currency_rounding",
         {"Disable Currency Rounding", QuickActionSymbolIcon{"k_bg_off_light", "EUR"}, true}},
        {"convert_together",
         {"Convert Together", QuickActionSystemSymbolIcon{"shareplay", "k_bg_light"}, false}},
        // Shown upper-cased; the upper symbol is the output's while the input row is on top.
        {"cc_eur_usd", {"EUR to USD", QuickActionPairIcon{"k_bg_con_light", "USD", "EUR"}, true}},
        {"ccEUR_USD_x", {"USD to X", QuickActionPairIcon{"k_bg_con_light", "X", "USD"}, true}},
        // The rate is shown as typed, parsed or not.
        {"cr_EUR_USD_1.1", {"1 EUR = 1.1 USD", QuickActionAssetIcon{"k_custom_light"}, true}},
        {"cr_EUR_USD_1,1", {"1 EUR = 1,1 USD", QuickActionAssetIcon{"k_custom_light"}, true}},
        {"tf_1.5_ATM fee", {"Include ATM fee 1.5%", QuickActionAssetIcon{"k_tax_add_light"}, true}},
        // A fee that reads but is no fee is kept as stored and says it does not apply.
        {"tf_0_Free", {"Free 0% (not applicable)", QuickActionAssetIcon{"k_tax_add_light"}, true}},
        {"tf_-5_Discount", {"Discount -5% (not applicable)", QuickActionAssetIcon{"k_tax_add_light"}, true}},
        // A fee that does not read, and anything unrecognised, show nothing but keep the editor.
        {"tf__x", {"", std::nullopt, true}},
        {"tf_2_Bank_fee", {"", std::nullopt, true}},
        {"rubbish", {"", std::nullopt, true}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(QuickActionDisplay::of(k.code, c), k.expected) << k.code;
}

TEST(QuickActionDisplay, FollowsTheSettings) {
    QuickActionDisplayContext c = context();
    c.isInputAtBottom = true;
    c.isCurrencyRoundingEnabled = false;
    c.showTaxValue = true;
    EXPECT_EQ(QuickActionDisplay::of("cc_GBP_EUR", c).icon,
              QuickActionIcon(QuickActionPairIcon{"k_bg_con", "GBP", "EUR"}));
    EXPECT_EQ(QuickActionDisplay::of("currency_rounding", c),
              (QuickActionDisplay{"Enable Currency Rounding", QuickActionSymbolIcon{"k_bg", "EUR"}, true}));
    // A stored fee of 0 stands for 2.5.
    EXPECT_EQ(QuickActionDisplay::of("tf_2.5_Bank", c),
              (QuickActionDisplay{"Remove Bank 2.5%", QuickActionAssetIcon{"k_tax_sub"}, true}));
    EXPECT_EQ(QuickActionDisplay::of("tf_3_Bank", c).title, "Include Bank 3%");
    c.taxValue = 3;
    EXPECT_EQ(QuickActionDisplay::of("tf_3_Bank", c).title, "Remove Bank 3%");
    EXPECT_EQ(QuickActionDisplay::of("tf_2.5_Bank", c).title, "Include Bank 2.5%");
}

TEST(QuickActionDisplay, IconNamesCarryTheFontModeSuffix) {
    EXPECT_EQ(QuickActionDisplay::iconName("k_settings", FontMode::mode0), "k_settings_light");
    EXPECT_EQ(QuickActionDisplay::iconName("k_settings", FontMode::mode1), "k_settings");
    EXPECT_EQ(QuickActionDisplay::iconName("k_settings", FontMode::mode2), "k_settings_medium");
    EXPECT_EQ(QuickActionDisplay::iconName("k_settings", FontMode::mode3), "k_settings_bold");
}

} // namespace
