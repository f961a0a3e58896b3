/*
 * Checks the text side of the calculator: evaluating what was typed, formatting it for display and
 * writing results and amounts. Evaluation first repairs the text, then hands it to the expression
 * engine, and its failures come out in three ways: a MathManagerError, the engine's
 * MathParserError, or no value. Formatting depends on separators, locale and output currency, so
 * the tests that read these from the settings put a fresh UserDefaultsManager and a pinned locale
 * in place first.
 */
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/converter/MathManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/expression/MathParserError.hpp"
#include "platform/testing/Testing.hpp"

namespace {

using Case = MathParserError::Kind::Case;

TEST(MathManagerEvaluate, KeypadTextsAndTheirRewrites) {
    struct Row {
        const char* text;
        std::optional<double> value;
    };
    // The percent sign depends on what stands before it: alone, "50%" is 50 / 100, but after a sum
    // it is a share of the left side, so "200+10%" is 200 + 20. In the last row × and ÷ bind
    // tighter than −: 42 - 0.5 = 41.5.
    const Row rows[] = {
        {"(2", 2},                        // one ")" appended
        {"((2", 2},                       // a second one by the retry
        {"((((2+1", 3},                   // three missing at once
        {"12+", 12},                      // trailing operator dropped
        {"12\u00F7", 12},                 //
        {"5EE3", 5000},                   // 5*10**03
        {"5EE", 5},                       // a factor of one
        {"2\u02B83", 8},                  // 2**3
        {"2\u02B8", 2},                   // the trailing "**" removed
        {"3USD", 193.5},                  //
        {"10\u02E32", 100},               //
        {"log\u2082(8)", 3},              //
        {"50%", 0.5},                     // postfix percent
        {"200+10%", 220},                 //
        {"7\u00D76\u22122\u00F74", 41.5}, // the keypad's four signs
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        auto value = MathManager::evaluate(row.text);
        ASSERT_EQ(value.has_value(), row.value.has_value());
        if (value) {
            EXPECT_NEAR(*value, *row.value, 1e-9);
        }
    }
}

TEST(MathManagerEvaluate, TextsOfOpeningBracketsOnlyThrowTheirOwnError) {
    // "+" belongs here although it has no bracket: once the trailing operator is dropped, as in
    // "12+", nothing is left to evaluate.
    for (const char* text : {"", "(", "((", "+"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(MathManager::evaluate(text), MathManagerError);
    }
}

TEST(MathManagerEvaluate, EngineErrorsReachTheCaller) {
    struct Row {
        const char* text;
        Case kind;
    };
    // "12+−" loses only the final "−", so the engine sees "12+".
    const Row rows[] = {{"12+\u2212", Case::missingRightOperand},
                        {"(2))", Case::missingOpenParenthesis},
                        {"1\u00F70", Case::divideByZero}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // A try block instead of EXPECT_THROW, because the kind inside the error has to be
        // compared. ADD_FAILURE covers the case where evaluate() returns normally.
        try {
            MathManager::evaluate(row.text);
            ADD_FAILURE() << "no error";
        } catch (const MathParserError& error) {
            EXPECT_EQ(error.kind().kindCase(), row.kind);
        }
    }
}

// Two brackets are missing. With one ")" appended the text is still unbalanced, so the retry adds
// the second and gets as far as the division. Its error becomes nullopt, whereas "1÷0", which
// needs no retry, throws divideByZero. Callers have to handle both outcomes.
TEST(MathManagerEvaluate, AFailedRetryGivesNoValue) {
    // Balanced, the text divides by zero; the retry's error is dropped.
    EXPECT_EQ(MathManager::evaluate("((1\u00F70"), std::nullopt);
}

// The typed text has "." as its point and no grouping, whatever the separators passed in. Each
// number is grouped by itself and the operators stay put, so "1234+56789×2" becomes
// "1,234+56,789×2". Text that cannot be split into tokens comes back unchanged instead of
// throwing.
TEST(MathManagerFormat, ExpressionsUseTheChosenSeparators) {
    struct Row {
        const char* text;
        const char* decimal;
        const char* grouping;
        const char* shown;
    };
    const Row rows[] = {
        {"1234567.50", ",", ".", "1.234.567,50"}, // typed fraction digits stay as typed
        {"1234567.", ",", ".", "1.234.567,"},     // a just-typed point stays visible
        {"12.", "\u066B", ",", "12\u066B"},       // also a separator of several bytes
        {"0.", ",", ".", "0,"},
        {"1234+56789\u00D72", ".", ",", "1,234+56,789\u00D72"},
        {"00", ".", ",", "00"}, // a number that reads 0 stays as typed
        {"5%", ".", ",", "5%"},
        {"2\u00B2", ".", ",", "2\u00B2"}, // a squared exponent
        {"1$", ".", ",", "1$"},           // does not tokenise: as typed
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(MathManager::formatExpression(row.text, row.decimal, row.grouping), row.shown);
    }
}

TEST(MathManagerFormat, ExpressionsReadTheSeparatorSettings) {
    // The order of these three matters: home and locale are in place before makeFresh() builds the
    // settings, and as locals are destroyed in reverse, the override ends first. Without separator
    // arguments the German "." and "," come from the pinned locale.
    varnel_testing::TempHome home;
    varnel_testing::PinnedLocale locale("de_DE");
    foundation::Shared<UserDefaultsManager>::Override settings(UserDefaultsManager::makeFresh());
    EXPECT_EQ(MathManager::formatExpression("1234.5"), "1.234,5");
}

TEST(MathManagerFormat, ExpressionLineSpacing) {
    struct Row {
        const char* text;
        const char* spaced;
    };
    // Blanks already in the text are dropped before new ones are set, which is how " 1 ,234"
    // becomes one number again. A final operator keeps the blank after it, but a final "%" or ")"
    // gets none.
    const Row rows[] = {
        {"1+2%", "1 + 2 %"},
        {"(3)", "( 3 )"},
        {"5+", "5 + "}, // trailing blanks stay
        {" 1 ,234\u00D72", "1,234 \u00D7 2"},
        {"3USD", "3 USD"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(MathManager::spacedExpression(row.text), row.spaced);
    }
}

TEST(MathManagerFormat, ExpressionLineColoursNumbersAndSizesThePercentSign) {
    const auto font = graphics::Font::systemFont(13, graphics::FontWeight::ultraLight);
    const auto percentFont = graphics::Font::systemFont(10, graphics::FontWeight::thin);
    const auto other = graphics::Color::rgb(1, 0, 0, 1), number = graphics::Color::rgb(0, 0, 1, 1);
    const auto text = MathManager::attributedExpression("1.5+2%", font, percentFont, other, number);
    ASSERT_EQ(text.string(), "1.5 + 2 %");
    EXPECT_EQ(text.paragraphStyle().alignment, graphics::TextAlignment::right);
    // Offsets count in "1.5 + 2 %": 0 to 2 are the first number with its point, 4 is the plus, 6
    // the second number and 8 the percent sign. The blank at 7 keeps the main font, so the smaller
    // one begins exactly at the sign.
    const struct {
        std::size_t at;
        const graphics::Font& font;
        graphics::Color color;
    } expected[] = {{0, font, number}, {1, font, number}, {3, font, other},       {4, font, other},
                    {6, font, number}, {7, font, other},  {8, percentFont, other}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.at);
        const auto attributes = text.attributesAt(e.at);
        EXPECT_EQ(attributes.font, e.font);
        EXPECT_EQ(attributes.foregroundColor, e.color);
    }
}

// Gives each test its own settings under an en_US locale. Members are built in declaration order
// and destroyed in reverse, so `scope` has to stay after `settings`, which it takes, and
// `settings` after the home and locale it is built under.
class MathManagerAmounts : public ::testing::Test {
  protected:
    varnel_testing::TempHome home;
    varnel_testing::PinnedLocale locale{"en_US"};
    std::shared_ptr<UserDefaultsManager> settings = UserDefaultsManager::makeFresh();
    foundation::Shared<UserDefaultsManager>::Override scope{settings};
};

TEST_F(MathManagerAmounts, ResultsAndNumberFormatters) {
    // At most three fraction digits, rounded: 1234.56789 gives 1,234.568, while 0.5 is not padded
    // with zeros.
    EXPECT_EQ(MathManager::resultString(1234.56789), "1,234.568");
    EXPECT_EQ(MathManager::resultString(0.5), "0.5");
    UserDefaultsManager::setOutputCurrencyCode("JPY");
    auto currency = MathManager::numberFormatter(true);
    EXPECT_EQ(currency->numberStyle(), foundation::NumberFormatter::Style::currency);
    EXPECT_EQ(currency->currencyCode(), "JPY");
    EXPECT_EQ(MathManager::numberFormatter(false)->string(2.5), "2.5");
}

TEST_F(MathManagerAmounts, AmountsWithTheirSign) {
    using Options = MathManager::AmountOptions;
    Options padded;
    padded.paddedSymbol = true;
    Options plain;
    plain.plain = true;
    Options bare;
    Options noSymbol;
    noSymbol.showsSymbol = false;
    UserDefaultsManager::setOutputCurrencyCode("EUR");
    // The four option sets differ in sign, blanks and grouping. Padding puts a blank on both sides
    // of the sign; `plain` drops the sign and the grouping, giving "1234.5"; hiding just the
    // symbol keeps the grouping and the rounding to three digits.
    EXPECT_EQ(MathManager::amountString(padded, 1234.5, "EUR"), " \u20AC 1,234.5");
    EXPECT_EQ(MathManager::amountString(bare, 1234.5, "EUR"), "\u20AC1,234.5");
    EXPECT_EQ(MathManager::amountString(plain, 1234.5, "EUR"), "1234.5");
    EXPECT_EQ(MathManager::amountString(noSymbol, 1234.5678, "EUR"), "1,234.568");

    // The sign is styled in its own font, raised, padded blanks included.
    const auto font = graphics::Font::systemFont(40), symbolFont = graphics::Font::systemFont(15);
    const auto colour = graphics::Color::rgb(0, 1, 0, 1);
    padded.symbolBaselineOffset = 7;
    const auto text = MathManager::attributedAmount(font, symbolFont, colour, padded, 1234.5, "EUR");
    ASSERT_EQ(text.string(), " \u20AC 1,234.5");
    // Offsets are UTF-8 bytes: the leading blank is 0, the three bytes of the euro sign are 1 to
    // 3, the second blank is 4 and the first digit is 5. Hence font and baseline must change
    // between 4 and 5.
    EXPECT_EQ(text.attributesAt(0).font, symbolFont);
    EXPECT_EQ(text.attributesAt(0).baselineOffset, 7);
    EXPECT_EQ(text.attributesAt(4).font, symbolFont); // the blank after the sign
    EXPECT_EQ(text.attributesAt(5).font, font);
    EXPECT_EQ(text.attributesAt(5).baselineOffset, 0);
}

TEST_F(MathManagerAmounts, AGivenFormatterIsLeftAsItWas) {
    auto formatter = MathManager::numberFormatter(true);
    // "X" is no currency's usual sign, so putting back the euro or the default sign instead of the
    // caller's own would show. Plain output needs neither sign nor grouping, which is why both are
    // checked afterwards.
    formatter->setCurrencySymbol("X");
    MathManager::AmountOptions options;
    options.plain = true;
    MathManager::amountString(options, 5, "EUR", formatter);
    EXPECT_EQ(formatter->currencySymbol(), "X");
    EXPECT_TRUE(formatter->usesGroupingSeparator());
}

} // namespace
