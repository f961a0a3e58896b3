/*
 * Follows an amount from the input text through evaluation, rate, fee and rounding to the texts on
 * the screen. Tests write settings straight into the shared defaults, then type or call an update
 * so that the model computes with them, and read the outcome from the model or the recorder. USD
 * to EUR is held at 0.9, and JPY is not held at all. Later tests cover input that cannot be
 * evaluated, size limits and conversions arriving by notification.
 */
#include <utility>

#include <gtest/gtest.h>

#include "app/converter/CurrencyConversion.hpp"
#include "app/converter/tests/support/ConverterTestSupport.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "platform/foundation/NotificationCenter.hpp"

namespace {

using converter_testing::ConverterTest;

class Conversion : public ConverterTest {
  protected:
    foundation::Defaults& group() { return settings->appGroupDefaults(); }
    // Stores the pair, the rate and the switch that turns it on. The shown result follows at the
    // next recalculation, so callers type or update afterwards.
    void customRate(const char* from, const char* to, double rate) {
        group().setString(from, SettingsKey::customRateInputCurrencyCode);
        group().setString(to, SettingsKey::customRateOutputCurrencyCode);
        group().setDouble(rate, SettingsKey::customRateValue);
        group().setBool(true, SettingsKey::showCustomRate);
    }
};

TEST_F(Conversion, KeysRunTheWholeRoad) {
    type("100");
    EXPECT_EQ(model->inputNumberString(), "100");
    EXPECT_EQ(model->inputDisplay().inputText, "100");
    EXPECT_FALSE(model->inputDisplay().isExpression);
    EXPECT_DOUBLE_EQ(shownResult().shown, 90);
    // Two forms of one amount: the output line has blanks around the symbol, the result string has
    // none.
    EXPECT_EQ(shownResult().outputText, " \u20AC 90");
    EXPECT_EQ(shownResult().convertedResultString, "\u20AC90");
    EXPECT_FALSE(shownResult().customRate);
    // The last input that evaluated is kept for the next launch.
    EXPECT_EQ(UserDefaultsManager::startingInputValue(), "100");

    type("\u00D72+");
    EXPECT_TRUE(model->inputDisplay().isExpression);
    EXPECT_EQ(model->inputDisplay().expressionText, "100\u00D72+");
    // The trailing plus has no right side yet and is left out, so 100×2 gives 200 and, at 0.9,
    // 180. The expression line still shows the plus.
    EXPECT_EQ(model->inputDisplay().inputText, "200");
    EXPECT_DOUBLE_EQ(shownResult().shown, 180);
}

TEST_F(Conversion, FeeOfStoredZeroIsTwoAndAHalfPercent) {
    group().setBool(true, SettingsKey::showTaxValue);
    type("100");
    const auto& r = shownResult();
    // The fee is taken from the converted amount: 2.5% of 90 is 2.25. No taxValue has been stored
    // at this point.
    EXPECT_EQ(r.feeCaption, "Including 2.5% transaction charges of 2.25");
    EXPECT_DOUBLE_EQ(r.shown, 92.25);
    EXPECT_EQ(r.outputText, " \u20AC 92.25");

    group().setDouble(1.23456789, SettingsKey::taxValue);
    model->updateInput();
    // The percentage is cut to six significant digits, and 1.23456789% of 90 is about 1.111, shown
    // as 1.11.
    EXPECT_EQ(shownResult().feeCaption, "Including 1.23457% transaction charges of 1.11");
}

TEST_F(Conversion, FeeTextHasNoBlankWhereTheSymbolWas) {
    group().setBool(true, SettingsKey::showTaxValue);
    type("100");
    // The amount takes the locale's decimal sign, while the percentage keeps its point. German and
    // French put a blank between number and symbol, which must go along with the symbol.
    for (const auto& [identifier, caption] :
         {std::pair{"en_US_POSIX", "Including 2.5% transaction charges of 2.25"},
          {"de_DE", "Including 2.5% transaction charges of 2,25"},
          {"fr_FR", "Including 2.5% transaction charges of 2,25"}}) {
        locale.reset();
        locale.emplace(identifier);
        model->updateInput();
        EXPECT_EQ(shownResult().feeCaption, caption) << identifier;
    }
}

TEST_F(Conversion, OneCurrencyShowsTheInputWhileTheCaptionKeepsTheFee) {
    UserDefaultsManager::setOutputCurrencyCode("USD");
    group().setBool(true, SettingsKey::showTaxValue);
    model->updateCurrencies(false);
    type("100");
    // From USD to USD the fee is 2.50 on 100. It counts in result, giving 102.5, but the shown
    // amount stays the input.
    EXPECT_DOUBLE_EQ(shownResult().shown, 100);
    EXPECT_DOUBLE_EQ(shownResult().result, 102.5);
    EXPECT_EQ(shownResult().feeCaption, "Including 2.5% transaction charges of 2.50");
}

TEST_F(Conversion, CustomRateOnlyForTheExactPair) {
    customRate("USD", "EUR", 2);
    type("10");
    EXPECT_TRUE(shownResult().customRate);
    // 10 at the custom rate of 2 gives 20, where the market rate would give 9.
    EXPECT_DOUBLE_EQ(shownResult().shown, 20);

    // The reverse pair converts at the market rate.
    model->kbSwapBtnTapped();
    EXPECT_EQ(model->currentInputCurrencyCode(), "EUR");
    EXPECT_FALSE(shownResult().customRate);
    // The swapped pair divides by the held rate, 10 / 0.9 or about 11.11, hence the tolerance.
    EXPECT_NEAR(shownResult().shown, 10 / 0.9, 1e-9);
}

TEST_F(Conversion, CustomRateOfZeroLeavesTheShownResult) {
    type("10");
    customRate("USD", "EUR", 0);
    recorder->clear();
    // The input is now "100", but a rate of zero yields no new result, so the 9 computed for "10"
    // stays.
    type("0");
    EXPECT_TRUE(recorder->results.empty());
    EXPECT_DOUBLE_EQ(shownResult().shown, 9);
}

TEST_F(Conversion, WithoutARateNothingIsShown) {
    type("10");
    ASSERT_TRUE(model->result());
    UserDefaultsManager::setOutputCurrencyCode("JPY"); // not among the held rates
    group().setBool(true, SettingsKey::showTaxValue);
    model->updateCurrencies(false);
    EXPECT_FALSE(model->result());
    ASSERT_FALSE(recorder->results.empty());
    // The delegate does receive a call, with an empty result, so the old amount can be taken off
    // the screen.
    EXPECT_FALSE(recorder->results.back());
}

TEST_F(Conversion, RoundingSettingsChooseTheFormatter) {
    struct Row {
        bool rounding, smart;
        bool formatter;
        const char* shown;
    };
    // 1234.5678 at 0.9 is 1111.11102, and each row shows how much of it remains. Smart rounding
    // matters just while currency rounding is on; the last two rows come out the same.
    const Row rows[] = {
        {true, true, true, " \u20AC 1,111"},      // smart: no decimals above 99
        {true, false, false, " \u20AC 1,111.11"}, // the currency's own decimals
        {false, true, false, "1,111.111"},        // a plain number, three decimals
        {false, false, false, "1,111.111"},
    };
    type("1234.5678");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.rounding) + std::to_string(row.smart));
        UserDefaultsManager::setIsCurrencyRoundingEnabled(row.rounding);
        settings->setIsCurrencySmartRoundingEnabled(row.smart);
        model->updateInput();
        EXPECT_EQ(shownResult().outputFormatter != nullptr, row.formatter);
        EXPECT_EQ(shownResult().showsSymbol, row.rounding);
        EXPECT_EQ(shownResult().outputText, row.shown);
    }
}

TEST_F(Conversion, InputRowFollowsTheEvaluation) {
    model->setInputNumberString("2))");
    // A ")" without its "(" opens the text for the next pass, without a conversion now.
    EXPECT_EQ(model->inputNumberString(), "(2))");
    EXPECT_TRUE(recorder->results.empty());
    model->updateInput();
    EXPECT_EQ(model->inputNumberString(), "((2))");
    EXPECT_TRUE(recorder->results.empty());
    model->updateInput();
    EXPECT_DOUBLE_EQ(shownResult().input, 2);

    // Starting again from "7" gives the line a known value, so the next check can tell a cleared
    // line from one left alone.
    model->setInputNumberString("7");
    model->setInputNumberString("sqrt(1,2)");
    EXPECT_EQ(model->inputDisplay().inputText, ""); // arguments the function cannot take
    model->setInputNumberString("7");
    model->setInputNumberString("7+\u2212");
    EXPECT_EQ(model->inputDisplay().inputText, "7"); // other errors keep the line
    // The saved input is still the last one that evaluated, not the broken text now in the field.
    EXPECT_EQ(UserDefaultsManager::startingInputValue(), "7");
}

TEST_F(Conversion, OutsideTextAndTheSavedInputAreCapped) {
    // The refusal is reported by the return value, and the input keeps its "0".
    EXPECT_FALSE(model->setInputFromOutside(std::string(300, '1')));
    EXPECT_EQ(model->inputNumberString(), "0");
    EXPECT_TRUE(model->setInputFromOutside("12+3"));
    EXPECT_DOUBLE_EQ(shownResult().input, 15);

    // 65 opening brackets and a digit make a saved text that is not taken over. The model is built
    // anew because it reads the saved input when it starts.
    group().setString(std::string(65, '(') + "1", SettingsKey::startingInputValue);
    makeModel();
    EXPECT_EQ(model->inputNumberString(), "0");
}

TEST_F(Conversion, SavedConversionsArriveByNotification) {
    // The keys the model looks up in the notification: two currency codes and the amount as a
    // number, not as text.
    foundation::PropertyDictionary info{{"inputCurrencyCode", foundation::PropertyValue("EUR")},
                                        {"outputCurrencyCode", foundation::PropertyValue("GBP")},
                                        {"inputNumber", foundation::PropertyValue(1234567.89)}};
    foundation::NotificationCenter::defaultCenter().post("useConversionNotification", nullptr, info);
    // The saved amount exactly, in plain notation.
    EXPECT_EQ(model->inputNumberString(), "1234567.89");
    EXPECT_EQ(model->currentInputCurrencyCode(), "EUR");
    EXPECT_EQ(model->currentOutputCurrencyCode(), "GBP");
    ASSERT_FALSE(recorder->changes.empty());
    EXPECT_TRUE(recorder->changes.back().animated);

    // Refused: no number, a code outside the catalog, a number too long for the input.
    std::vector<foundation::PropertyDictionary> refused(3, info);
    refused[0].erase("inputNumber");
    refused[1]["outputCurrencyCode"] = foundation::PropertyValue("../x");
    refused[2]["inputNumber"] = foundation::PropertyValue(1e300);
    for (const auto& bad : refused) {
        foundation::NotificationCenter::defaultCenter().post("useConversionNotification", nullptr, bad);
        // A refused message changes neither the input nor the currencies.
        EXPECT_EQ(model->inputNumberString(), "1234567.89");
        EXPECT_EQ(model->currentOutputCurrencyCode(), "GBP");
    }

    info["inputNumber"] = foundation::PropertyValue(-0.5);
    foundation::NotificationCenter::defaultCenter().post("useConversionNotification", nullptr, info);
    // A negative amount is accepted and written with the typographic minus that the input uses.
    EXPECT_EQ(model->inputNumberString(), "\u22120.5");
}

} // namespace
