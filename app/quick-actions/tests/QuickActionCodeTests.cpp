/*
 * Pins down the text form of quick actions: how a code is recognised, split, composed and read for
 * numbers, and when a fee counts as applied. Codes are either fixed words or parts joined by
 * underscores whose first two characters select the kind. Recognition yields an action or nothing,
 * and composing is its inverse as long as no field contains an underscore. Numbers are kept as
 * text in the action and are parsed separately, so a code can be recognised although its number
 * cannot be read.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "app/quick-actions/QuickActionCode.hpp"

namespace {

// One code and the action it should give; an empty optional means the code is not recognised.
struct RecognitionCase {
    const char* code;
    std::optional<QuickAction> expected;
};

// Cases read by their code in the test list.
[[maybe_unused]] void PrintTo(const RecognitionCase& c, std::ostream* os) {
    *os << "code " << c.code;
}

class Recognition : public ::testing::TestWithParam<RecognitionCase> {};

TEST_P(Recognition, ReadsTheCodeAsTheGrammarSays) {
    EXPECT_EQ(QuickActionCode::recognise(GetParam().code), GetParam().expected) << GetParam().code;
}

// The number of parts decides as much as the prefix. "tf_2_Bank_fee" splits into four parts where
// a fee needs three, so it is rejected. "ccEUR_USD_x" splits into "ccEUR", "USD" and "x": the
// prefix is "cc", the count is three, and the pair is taken from the second and third parts, which
// drops the EUR glued to the prefix.
INSTANTIATE_TEST_SUITE_P(
    Codes, Recognition,
    ::testing::Values(RecognitionCase{"share", QuickActionShare{}},
                      RecognitionCase{"cam", QuickActionCamera{}},
                      RecognitionCase{"currency_rounding", QuickActionRoundingToggle{}},
                      RecognitionCase{"convert_together", QuickActionGroupConversion{}},
                      // Fixed words are compared whole and case-sensitively.
                      RecognitionCase{"Share", std::nullopt}, RecognitionCase{"cam_", std::nullopt},
                      RecognitionCase{"tf_1.5_ATM fee", QuickActionTransactionFee{"1.5", "ATM fee"}},
                      // The fee is not parsed to recognise the code.
                      RecognitionCase{"tf__x", QuickActionTransactionFee{"", "x"}},
                      RecognitionCase{"tf_2_Bank_fee", std::nullopt},
                      // The prefix is the first two characters, not the first part.
                      RecognitionCase{"ccEUR_USD_x", QuickActionCurrencyPair{"USD", "x"}},
                      RecognitionCase{"cc_eur_usd", QuickActionCurrencyPair{"eur", "usd"}},
                      RecognitionCase{"cc_EUR", std::nullopt},
                      RecognitionCase{"cc_EUR_USD_GBP", std::nullopt},
                      RecognitionCase{"cr_EUR_USD_1,1", QuickActionCustomRate{"EUR", "USD", "1,1"}},
                      RecognitionCase{"cr_EUR_USD", std::nullopt}, RecognitionCase{"", std::nullopt},
                      RecognitionCase{"c", std::nullopt}, RecognitionCase{"xx_a_b", std::nullopt}));

// Empty parts have to survive, because the part count decides whether a code is recognised.
// Without them "tf__x" would shrink to two parts, and a fee with an empty number could not be read
// back.
TEST(QuickActionCode, SplitKeepsEmptyParts) {
    EXPECT_EQ(QuickActionCode::split("tf__x"), (std::vector<std::string>{"tf", "", "x"}));
    EXPECT_EQ(QuickActionCode::split("_"), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(QuickActionCode::split(""), (std::vector<std::string>{""}));
}

// Goes both ways for each kind: the action gives the exact code, and that code gives an equal
// action back.
TEST(QuickActionCode, ComposedCodesReadBackAsTheirAction) {
    const std::vector<std::pair<QuickAction, std::string>> cases = {
        {QuickActionTransactionFee{"1.5", "ATM fee"}, "tf_1.5_ATM fee"},
        {QuickActionCurrencyPair{"GBP", "EUR"}, "cc_GBP_EUR"},
        {QuickActionCustomRate{"EUR", "USD", "1.1"}, "cr_EUR_USD_1.1"},
        {QuickActionShare{}, "share"},
        {QuickActionCamera{}, "cam"},
        {QuickActionRoundingToggle{}, "currency_rounding"},
        {QuickActionGroupConversion{}, "convert_together"},
    };
    for (const auto& [action, code] : cases) {
        EXPECT_EQ(QuickActionCode::compose(action), code);
        EXPECT_EQ(QuickActionCode::recognise(code), action) << code;
    }
    // A title holding "_" gives a code no reader recognises.
    EXPECT_EQ(
        QuickActionCode::recognise(QuickActionCode::compose(QuickActionTransactionFee{"2", "Bank_fee"})),
        std::nullopt);
}

// The whole text must be a number: one optional sign, a decimal point and an optional exponent are
// accepted. Surrounding spaces, commas, hexadecimal, the words for infinity and not-a-number, an
// exponent without digits and a value too large for a double all give nothing.
TEST(QuickActionCode, NumbersReadInPlainNotationOnly) {
    const std::vector<std::pair<const char*, std::optional<double>>> cases = {{"1.5", 1.5},
                                                                              {"2", 2.0},
                                                                              {"-0.25", -0.25},
                                                                              {"+3", 3.0},
                                                                              {"1e2", 100.0},
                                                                              {"2.5E-1", 0.25},
                                                                              {".5", 0.5},
                                                                              {"1,1", std::nullopt},
                                                                              {"1,000", std::nullopt},
                                                                              {"", std::nullopt},
                                                                              {"+", std::nullopt},
                                                                              {"+-1", std::nullopt},
                                                                              {" 1", std::nullopt},
                                                                              {"1 ", std::nullopt},
                                                                              {"1e", std::nullopt},
                                                                              {"inf", std::nullopt},
                                                                              {"nan", std::nullopt},
                                                                              {"0x10", std::nullopt},
                                                                              {"1e999", std::nullopt},
                                                                              {"1.2.3", std::nullopt}};
    // Exact comparison is fine here, since the expected values, such as 0.25 and 100, have exact
    // binary forms.
    for (const auto& [text, value] : cases)
        EXPECT_EQ(QuickActionCode::parseNumber(text), value) << "'" << text << "'";
}

// A fee counts as applied when the caption is shown and the stored percentage equals the fee,
// where a stored 0 stands for 2.5.
TEST(QuickActionCode, FeeAppliedOnlyWithTheCaptionOnAndTheStoredPercentage) {
    struct Case {
        double fee;
        bool show;
        double stored;
        bool applied;
    };
    // With the caption on, 2.5 matches a stored 0 but 3 does not, and a stored 3 matches 3 but no
    // longer 2.5. With the caption off, even an equal percentage is not applied.
    const Case cases[] = {{2.5, true, 0, true},  {3, true, 0, false},    {3, true, 3, true},
                          {2.5, true, 3, false}, {2.5, false, 0, false}, {3, false, 3, false}};
    for (const Case& c : cases)
        EXPECT_EQ(QuickActionCode::isFeeApplied(c.fee, c.show, c.stored), c.applied)
            << c.fee << " " << c.show << " " << c.stored;
}

} // namespace
