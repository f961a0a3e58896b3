/*
 * Checks how recognised lines of text become amounts. The single steps come first: parsing a
 * number, finding amounts of one currency, finding plain numbers. Then detectAmounts runs them
 * together over whole lines, with automatic or manual settings. Results are cut down to number,
 * currency code and detected text, so that a table can state them, and their order counts.
 */
#include <gtest/gtest.h>

#include <unicode/unistr.h>

#include "app/scanner/ScannerAmountReader.hpp"
#include "app/scanner/tests/support/Lines.hpp"

namespace {

using scannertest::line;
using scannertest::observation;

// The parts of a detected amount that the tables compare. A missing code marks a plain number, one
// read without a currency.
struct Reading {
    double number;
    std::optional<std::string> code;
    std::string detected;
};

// Number and detected text are read without a check, so each object must have both; only the
// currency code may be missing.
std::vector<Reading> readings(const std::vector<DetectedCurrencyObject>& objects) {
    std::vector<Reading> out;
    for (const auto& o : objects) {
        out.push_back({*o.number, o.currencyCode, *o.detectedString});
    }
    return out;
}

// Compares place by place, so the order is part of the expectation. The sizes are asserted first
// because the loop indexes both lists. A failed ASSERT leaves only this helper, and the calling
// test goes on with its next case; what tells the cases apart.
void expectReadings(const std::vector<DetectedCurrencyObject>& objects, const std::vector<Reading>& expected,
                    const std::string& what) {
    const auto got = readings(objects);
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_DOUBLE_EQ(got[i].number, expected[i].number) << what << " #" << i;
        EXPECT_EQ(got[i].code, expected[i].code) << what << " #" << i;
        EXPECT_EQ(got[i].detected, expected[i].detected) << what << " #" << i;
    }
}

TEST(ScannerAmountReader, ParsesNumbersWithTheCurrencySeparators) {
    struct Case {
        const char* text;
        const char* code;
        double number;
        const char* normalised;
    };
    // With USD a comma before three digits groups, so "1,234" is 1234, while one or two digits
    // behind it make it a decimal separator, so "12,5" is 12.5. The normalised text drops
    // grouping, writes the decimal separator as a dot and keeps the sign and blank: "$ 1,299.50"
    // becomes "$ 1299.50".
    for (const auto& c :
         std::vector<Case>{{"1,234", "USD", 1234, "1234"},
                           {"12,5", "USD", 12.5, "12.5"},
                           {"1,23", "USD", 1.23, "1.23"},
                           {"1,234,567", "USD", 1234567, "1234567"},
                           {"$ 1,299.50", "USD", 1299.5, "$ 1299.50"},
                           // EUR reads "." and "," whatever the locale found; en_DK reads "," and ".".
                           {"€1,234.50", "EUR", 1234.5, "€1234.50"},
                           {"12,50", "DKK", 12.5, "12.50"},
                           {"1.234,56", "DKK", 1234.56, "1234.56"}}) {
        const auto parsed = ScannerAmountReader::parseNumber(c.text, c.code);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_DOUBLE_EQ(parsed->number, c.number) << c.text;
        EXPECT_EQ(parsed->text, c.normalised) << c.text;
    }
    EXPECT_FALSE(ScannerAmountReader::parseNumber("USD", "USD"));
    EXPECT_FALSE(ScannerAmountReader::parseNumber("1.2.3", "USD")); // no single decimal number
}

TEST(ScannerAmountReader, HandsTheConverterPlainDecimalText) {
    EXPECT_EQ(ScannerAmountReader::plainDecimalText(12.99), "12.99");
    EXPECT_EQ(ScannerAmountReader::plainDecimalText(1299), "1299");
    // Very large and very small values must not fall into exponent notation: 1e21 is written out
    // as a 1 with 21 zeros.
    EXPECT_EQ(ScannerAmountReader::plainDecimalText(1e21), "1000000000000000000000");
    EXPECT_EQ(ScannerAmountReader::plainDecimalText(0.0000001), "0.0000001");
}

TEST(ScannerAmountReader, FindsTheLocaleOfACurrency) {
    EXPECT_EQ(ScannerAmountReader::localeForCurrency("USD")->currencyCode(), "USD");
    EXPECT_EQ(ScannerAmountReader::localeForCurrency("BRL")->identifier(), "en_BR");
    // An unknown code still yields a locale, but one that names no currency.
    EXPECT_EQ(ScannerAmountReader::localeForCurrency("XQZ")->currencyCode(), std::nullopt);
}

TEST(ScannerAmountReader, ReadsLongAmountsASecondTimeWithCents) {
    const std::nullopt_t auto_ = std::nullopt;
    // A match of three or more bare digits is also read as cents: 1299 gives 1299 / 100 = 12.99 as
    // a second amount and 100 gives 1, while the two digits of $99 are read once. Both readings
    // carry the same detected text.
    expectReadings(ScannerAmountReader::findAmounts("USD", line("$1299"), auto_),
                   {{1299, "USD", "$1299"}, {12.99, "USD", "$1299"}}, "$1299");
    expectReadings(ScannerAmountReader::findAmounts("USD", line("$100"), auto_),
                   {{100, "USD", "$100"}, {1, "USD", "$100"}}, "$100");
    expectReadings(ScannerAmountReader::findAmounts("USD", line("$99"), auto_), {{99, "USD", "$99"}}, "$99");
    // The re-reading keeps the match's range and box.
    const auto both = ScannerAmountReader::findAmounts("USD", line("ab $1299"), auto_);
    ASSERT_EQ(both.size(), 2u);
    // The range is half open and counts the sign: in "ab $1299" the match starts at 3 and ends
    // before 8. At 0.01 a character that puts the box at x 0.03 with a width of 0.05.
    EXPECT_EQ(both[1].range, (DetectedTextRange{3, 8}));
    EXPECT_EQ(both[0].boundingBox, both[1].boundingBox);
    EXPECT_NEAR(both[0].boundingBox->x, 0.03, 1e-9);
    EXPECT_NEAR(both[0].boundingBox->width, 0.05, 1e-9);
}

TEST(ScannerAmountReader, FindsPlainNumbersOnlyAfterWhiteSpaceAndNotBeforePercent) {
    struct Case {
        const char* text;
        std::vector<Reading> expected;
    };
    // The detected text includes the blank in front, as in " 3", but a number that opens the line
    // has none, as in "7". "$12.50" gives nothing because a sign stands before its digits, and a
    // bare 0 is dropped.
    for (const auto& c :
         std::vector<Case>{{"25%", {}},
                           {"5%", {}},
                           {"0", {}},
                           {"7", {{7, std::nullopt, "7"}}},
                           {"$12.50", {}},
                           {"Sale 3 for 10.00", {{3, std::nullopt, " 3"}, {10, std::nullopt, " 10.00"}}}}) {
        expectReadings(ScannerAmountReader::findPlainNumbers(line(c.text), "USD"), c.expected, c.text);
    }
}

// Settings for the automatic mode; the manual tests start from these and switch isScanModeAuto
// off. The order of the favourites matters: EUR stands before GBP, so "£4 or €5" read with USD
// gives the 5 euros although the pounds come first in the line.
ScannerAmountReader::Settings automatic(std::string code = "USD") {
    ScannerAmountReader::Settings s;
    s.fromCurrencyCode = std::move(code);
    s.favouriteCurrencies = {"EUR", "USD", "GBP", "JPY"};
    return s;
}

TEST(ScannerAmountReader, ReadsACodedAmountThenThePlainNumberOfTheSameLine) {
    // The same digits give two entries here: once with the code, and once as a plain number
    // because a blank stands before them. "$12.50" has no blank there and gives one entry.
    expectReadings(ScannerAmountReader::detectAmounts({observation("USD 12.50")}, automatic()),
                   {{12.5, "USD", "USD 12.50"}, {12.5, std::nullopt, " 12.50"}}, "USD 12.50");
    expectReadings(ScannerAmountReader::detectAmounts({observation("$12.50")}, automatic()),
                   {{12.5, "USD", "$12.50"}}, "$12.50");
    // The input currency finds nothing: the first favourite that finds something wins.
    expectReadings(ScannerAmountReader::detectAmounts({observation("£4 or €5")}, automatic()),
                   {{5, "EUR", "€5"}}, "favourites");
    EXPECT_TRUE(ScannerAmountReader::detectAmounts({observation("no digits here")}, automatic()).empty());
}

TEST(ScannerAmountReader, ManualModeStopsAtTheFirstLineWithTheRegionCurrency) {
    auto settings = automatic();
    settings.isScanModeAuto = false;
    settings.fromCurrencyLocale = foundation::Locale("en_GB");
    // The first two lines hold no pounds and give their plain numbers. The third gives 4.50 GBP
    // and ends the reading, so its 9 and the whole fourth line, £8 included, are left out.
    const std::vector lines{observation("$ 20 item 3"), observation("total 7"), observation("£4.50 now 9"),
                            observation("£8 more 6")};
    expectReadings(
        ScannerAmountReader::detectAmounts(lines, settings),
        {{20, std::nullopt, " 20"}, {3, std::nullopt, " 3"}, {7, std::nullopt, " 7"}, {4.5, "GBP", "£4.50"}},
        "manual");
    // Found nowhere: every line gives its plain numbers only.
    settings.fromCurrencyLocale = foundation::Locale("ja_JP");
    expectReadings(ScannerAmountReader::detectAmounts({observation("$ 20"), observation("x 6")}, settings),
                   {{20, std::nullopt, " 20"}, {6, std::nullopt, " 6"}}, "manual nowhere");
}

// The euro sign takes three bytes in UTF-8, so a text cut inside it would differ after the round
// trip through ICU.
bool isValidUtf8(const std::string& text) {
    std::string back;
    icu::UnicodeString::fromUTF8(text).toUTF8String(back);
    return back == text; // a broken sequence comes back as U+FFFD
}

// A price's own shape names its decimal separator, whatever the region; signs behind the number
// stay whole in every reading.
TEST(ScannerAmountReader, ReadsGermanStyleAndYenPricesByTheirShape) {
    struct Case {
        const char* text;
        std::vector<Reading> amounts; // the currency readings, before the line's plain numbers
    };
    // The last separator decides by the digits behind it: two in "12,99 €" make it a decimal
    // comma, three in "1.299 €" make the dot a grouping one. "1299 €" has no separator and also
    // gets the reading in cents.
    const std::vector<Case> cases{
        {"12,99 €", {{12.99, "EUR", "12,99 €"}}},
        {"12,50 €", {{12.5, "EUR", "12,50 €"}}},
        {"€ 1.234,56", {{1234.56, "EUR", "€ 1.234,56"}}},
        {"$1,299.99", {{1299.99, "USD", "$1,299.99"}}},
        {"1.299 €", {{1299, "EUR", "1.299 €"}}},
        {"1299 €", {{1299, "EUR", "1299 €"}, {12.99, "EUR", "1299 €"}}},
        {"1299円", {{1299, "JPY", "1299円"}, {12.99, "JPY", "1299円"}}},
        {"¥1,280", {{1280, "JPY", "¥1,280"}, {12.8, "JPY", "¥1,280"}}},
    };
    const auto auto_ = automatic();
    auto germanyRegion = automatic();
    germanyRegion.isScanModeAuto = false;
    germanyRegion.fromCurrencyLocale = foundation::Locale("de_DE");
    const ScannerAmountReader::Settings* germany = &germanyRegion;
    for (const auto& c : cases) {
        // Euro prices are read a second time with Germany as the manual region and must give the
        // same amounts. For the other prices the list below holds a null in that place, which the
        // loop skips.
        const bool euro = std::string_view(c.text).find("€") != std::string_view::npos;
        for (const ScannerAmountReader::Settings* settings : {&auto_, euro ? germany : nullptr}) {
            if (!settings) continue;
            const auto found = ScannerAmountReader::detectAmounts({observation(c.text)}, *settings);
            std::vector<DetectedCurrencyObject> amounts;
            for (const auto& o : found) {
                EXPECT_TRUE(isValidUtf8(*o.formattedString)) << c.text << ": " << *o.formattedString;
                if (o.currencyCode) amounts.push_back(o);
            }
            expectReadings(amounts, c.amounts, std::string(c.text) + (settings == germany ? " (DE)" : ""));
        }
    }
    EXPECT_EQ(ScannerAmountReader::parseNumber("12,99 €", "EUR")->text, "12.99 €");
}

TEST(ScannerAmountReader, SortsByConfidenceKeepingTheOrderOfEqualOnes) {
    // The two lines at 0.9 come first, b before d, then the two at 0.5, a before c. A sort that is
    // not stable could swap the lines within a pair.
    const std::vector lines{observation("a 1", 0.5f), observation("b 2", 0.9f), observation("c 3", 0.5f),
                            observation("d 4", 0.9f)};
    expectReadings(
        ScannerAmountReader::detectAmounts(lines, automatic()),
        {{2, std::nullopt, " 2"}, {4, std::nullopt, " 4"}, {1, std::nullopt, " 1"}, {3, std::nullopt, " 3"}},
        "sorted");
}

} // namespace
