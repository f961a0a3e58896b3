/*
 * Checks the converter's text-editing rules and its reading of pasted numbers as plain functions
 * from text to result, with no view or settings involved. A key rule returns an edit holding
 * either the new text or nothing when the key is refused, together with the labels to shake. Most
 * cases sit in tables whose results are computed while the table is built and compared in a loop
 * afterwards. The remaining tests probe the limits on outside text from both sides. The parser's
 * cases pair a locale with a text, because the same characters can be a number in one locale and
 * be refused in another.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/converter/ConverterInputRules.hpp"
#include "app/converter/PastedNumber.hpp"

namespace {

using S = ShakeTarget;
// The signs differ in byte length: in UTF-8 the minus takes three bytes, the times sign two and
// the plus one. Rules that counted or removed single bytes would pass with the plus and fail with
// the other two.
const std::string kMinus = "\u2212", kPlus = "+", kTimes = "\u00D7";

// Rows are filled by position, so a field added or moved here has to be matched in the table
// below. An empty `text` is different from an empty string: the first means refused, the second an
// accepted edit whose text is empty.
struct Row {
    const char* name;
    InputEdit edit;
    std::optional<std::string> text; // none: refused
    std::vector<ShakeTarget> shakes;
};

TEST(ConverterInputRules, KeysEditTheTextOrAreRefused) {
    using R = ConverterInputRules;
    // The point counts towards the length: 11 digits, the point and 2 digits make 14, and 12
    // digits make 15. A digit on the first is therefore the last one accepted, while a digit after
    // "123456789012.34+" starts a new number with its own count.
    const std::string fourteen = "12345678901.23", fifteen = "123456789012.34";
    const Row rows[] = {
        {"digit replaces 0", R::digit("0", "7"), "7", {}},
        {"digit on empty", R::digit("", "7"), "7", {}},
        {"digit appended", R::digit("12", "3"), "123", {}},
        {"digit after an operator", R::digit("5" + kPlus, "0"), "5+0", {}},
        {"digit after %", R::digit("5%", "3"), std::nullopt, {S::inputExpressionLabel}},
        {"14 characters take one more", R::digit(fourteen, "5"), fourteen + "5", {}},
        {"15 characters take no more",
         R::digit(fifteen, "5"),
         std::nullopt,
         {S::inputLabel, S::inputExpressionLabel}},
        {"a new number may grow again", R::digit(fifteen + kPlus, "5"), fifteen + "+5", {}},
        {"point on 0", R::decimalPoint("0"), "0.", {}},
        {"point on empty", R::decimalPoint(""), "0.", {}},
        {"point after a digit", R::decimalPoint("12"), "12.", {}},
        {"second point", R::decimalPoint("12.5"), std::nullopt, {S::inputLabel}},
        {"point after a point", R::decimalPoint("12."), std::nullopt, {S::inputLabel}},
        {"point after an operator", R::decimalPoint("12.5" + kPlus), "12.5+0.", {}},
        {"point after %", R::decimalPoint("5%"), std::nullopt, {S::inputLabel}},
        {"operator on empty keeps it empty", R::operatorSign("", kPlus), "", {}},
        {"operator appended", R::operatorSign("5", kPlus), "5+", {}},
        {"operator after 0", R::operatorSign("0", kPlus), "0+", {}},
        {"operator replaces an operator", R::operatorSign("5" + kPlus, kTimes), "5" + kTimes, {}},
        {"operator replaces a minus", R::operatorSign("5" + kMinus, kPlus), "5+", {}},
        {"operator after a point", R::operatorSign("5.", kPlus), "5.0+", {}},
        {"operator after %", R::operatorSign("5%", kMinus), "5%" + kMinus, {}},
        {"percent on empty keeps it empty", R::percent(""), "", {}},
        {"percent after a digit", R::percent("5"), "5%", {}},
        {"percent after a point", R::percent("5."), "5.0%", {}},
        {"percent after an operator", R::percent("5" + kPlus), std::nullopt, {S::inputExpressionLabel}},
        {"percent after percent", R::percent("5%"), std::nullopt, {S::inputExpressionLabel}},
    };
    // The trace adds the row's name to a failure, since both checks sit on the same lines for the
    // whole table. EXPECT lets the remaining rows run after a mismatch.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.edit.text, row.text);
        EXPECT_EQ(row.edit.shakes, row.shakes);
    }
}

TEST(ConverterInputRules, InsertAndBackspace) {
    using R = ConverterInputRules;
    // What the text ends with decides the result: after an operator or an opening bracket the
    // number is appended, after a digit it replaces the text. So "7" with "42" gives "42", not
    // "742".
    EXPECT_EQ(R::insertNumber("7" + kTimes, "42"), "7" + kTimes + "42");
    EXPECT_EQ(R::insertNumber("(", "42"), "(42");
    EXPECT_EQ(R::insertNumber("7", "42"), "42");
    EXPECT_EQ(R::insertNumber("0", "42"), "42");
    // Deleting the last character leaves "0" rather than an empty text. With "0" or nothing there
    // is no edit left to make, which is reported as no value instead of as an unchanged text.
    EXPECT_EQ(R::backspace("7"), "0");
    EXPECT_EQ(R::backspace("12"), "1");
    EXPECT_EQ(R::backspace("5" + kMinus), "5"); // a sign of several bytes goes whole
    EXPECT_EQ(R::backspace("0"), std::nullopt);
    EXPECT_EQ(R::backspace(""), std::nullopt);
}

TEST(ConverterInputRules, OutsideTextIsCappedInLengthAndDepth) {
    using R = ConverterInputRules;
    // The limit itself is still accepted and one character more is refused, so the comparison must
    // include the maximum.
    EXPECT_TRUE(R::acceptsOutsideText(std::string(R::maximumOutsideLength, '1')));
    EXPECT_FALSE(R::acceptsOutsideText(std::string(R::maximumOutsideLength + 1, '1')));
    std::string signs;
    for (std::size_t i = 0; i < R::maximumOutsideLength; ++i)
        signs += kTimes; // 256 characters of two bytes each
    // Accepted only if length is counted in characters, because the bytes here come to twice the
    // limit. It also shows that the text need not be a valid expression to pass.
    EXPECT_TRUE(R::acceptsOutsideText(signs));
    // Brackets left open are accepted up to the depth limit; it is the nesting that is measured,
    // not whether the brackets match.
    EXPECT_TRUE(R::acceptsOutsideText(std::string(R::maximumBracketDepth, '(') + "2"));
    EXPECT_FALSE(R::acceptsOutsideText(std::string(R::maximumBracketDepth + 1, '(') + "2"));
    // Depth, not the count: closed brackets do not add up.
    std::string pairs;
    for (std::size_t i = 0; i < R::maximumBracketDepth + 10; ++i)
        pairs += "(1)";
    // The cut keeps the length within its own limit, so a refusal could only come from the
    // brackets. It may split a last "(1)", but the depth still never passes one.
    EXPECT_TRUE(R::acceptsOutsideText(pairs.substr(0, R::maximumOutsideLength)));
    EXPECT_FALSE(R::acceptsOutsideText(std::string(10000, '1')));
}

TEST(PastedNumber, NumbersInTheLocaleOrInTheDotForm) {
    // Hides the outer `Row` inside this test. `negative` has a default so that rows for positive
    // or refused texts can leave it out.
    struct Row {
        const char* locale;
        const char* text;
        std::optional<std::string> number;
        bool negative = false;
    };
    // The sign is reported apart from the digits: "-12.5" gives "12.5" and negative, while "-0"
    // gives "0" and not negative. The digits stay text, so "1,234.50" becomes "1234.50" with its
    // last zero kept. "1.234,50" fits neither the en_US form nor the plain dot form and is refused
    // there, but de_DE reads it as "1234.50".
    const Row rows[] = {
        {"en_US", "\u20AC 1,234.50", "1234.50"},
        {"en_US", "1234.50", "1234.50"},
        {"en_US", "  $12  ", "12"},
        {"en_US", "USD 12.5", "12.5"},
        {"en_US", "-12.5", "12.5", true},
        {"en_US", "\u2212$3", "3", true},
        {"en_US", "-0", "0", false},
        {"en_US", "1.234,50", std::nullopt},
        {"en_US", "abc", std::nullopt},
        {"en_US", "", std::nullopt},
        {"en_US", "\u20AC", std::nullopt},
        {"en_US", "1e5", std::nullopt},
        {"en_US", "12 apples", std::nullopt},
        {"en_US", "1.2.3", std::nullopt},
        {"de_DE", "1.234,50 \u20AC", "1234.50"},
        {"de_DE", "1234.50", "1234.50"}, // not the locale's form: read as "." form
        {"de_DE", "12,5", "12.5"},
        {"fr_FR", "1\u202F234,5", "1234.5"},
        {"fr_FR", "1 234,5", "1234.5"},
        {"ar_EG", "\u0661\u0662\u066B\u0665", "12.5"}, // the locale's own digits
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.locale) + " " + row.text);
        auto parsed = PastedNumber::parse(row.text, foundation::Locale(row.locale));
        // Has to be an ASSERT: the lines below dereference both optionals. When both are empty the
        // row is done, and the loop moves on.
        ASSERT_EQ(parsed.has_value(), row.number.has_value());
        if (!parsed) continue;
        EXPECT_EQ(parsed->number, *row.number);
        EXPECT_EQ(parsed->negative, row.negative);
    }
}

TEST(PastedNumber, LongTextIsRefusedWithoutReadingIt) {
    EXPECT_FALSE(PastedNumber::parse(std::string(10000, '1'), foundation::Locale("en_US")));
    // Surrounding spaces are normally dropped, so this text would otherwise read as "1". Its
    // refusal shows that the length is judged before any trimming.
    EXPECT_FALSE(PastedNumber::parse(std::string(1 << 20, ' ') + "1", foundation::Locale("en_US")));
}

} // namespace
