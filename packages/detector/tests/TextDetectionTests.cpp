/*
 * Runs the plain-text side of KTCurrencyDetector: prices in one currency, prices in several
 * currencies tried in turn, and bare numbers. Tables pair a text, a code and a locale with the
 * expected numbers and matched texts. Results are reduced to those two values and compared as
 * printed strings, so a mismatch shows both lists in full. Ranges, display texts and the console
 * output for a pattern that does not compile are checked separately.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "packages/detector/KTCurrencyDetector.hpp"
#include "packages/detector/tests/support/DetectorTest.hpp"

namespace {

struct Found {
    double number;
    std::string detected;
};

// The cases are filled by position, so the order of the fields matters. An empty expected list
// means that nothing may be found.
struct DetectionCase {
    const char* name;
    const char* text;
    const char* code;
    const char* locale;
    std::vector<Found> expected;
};

std::vector<Found> found(const std::vector<DetectedCurrencyObject>& records) {
    std::vector<Found> out;
    for (const auto& r : records)
        out.push_back({r.number.value_or(-1), r.detectedString.value_or("<none>")});
    return out;
}

// std::to_string writes six decimals, so numbers that differ only beyond the sixth compare as
// equal.
std::string printed(const std::vector<Found>& list) {
    std::string text;
    for (const auto& f : list)
        text += "(" + std::to_string(f.number) + " \"" + f.detected + "\") ";
    return text;
}

using TextDetection = DetectorTest;

} // namespace

// A price must follow a blank, an opening bracket or the start of the text, which rules out "A$5".
// The suffix pattern runs only when the plain one finds nothing: in "$5K" the K stands where a
// blank or the end is needed, so the second search reads 5 × 1000 = 5000, while in "$3 and $5K"
// the "$3" is enough and "$5K" is left out. Brackets and blanks are cleaned from the detected
// text, but a closing comma or full stop stays.
TEST_F(TextDetection, CurrencyAmounts) {
    const std::vector<DetectionCase> cases = {
        {"symbol before, grouped", "Total $1,234.56 today", "USD", "en_US", {{1234.56, "$1,234.56"}}},
        {"brackets are cleaned off", "($5)", "USD", "en_US", {{5, "$5"}}},
        {"symbol after", "5 $", "USD", "en_US", {{5, "5 $"}}},
        {"symbol on both sides", "US$ 12 USD", "USD", "en_US", {{12, "US$ 12 USD"}}},
        {"trailing comma and full stop", "It costs $5, or $7.", "USD", "en_US", {{5, "$5,"}, {7, "$7."}}},
        {"the same price twice", "$5 and $5", "USD", "en_US", {{5, "$5"}, {5, "$5"}}},
        {"a symbol inside a word is no price", "A$5 x$6", "USD", "en_US", {}},
        {"euro with decimal comma", "€1.234,56", "EUR", "en_IE", {{1234.56, "€1.234,56"}}},
        {"euro: one digit after the comma groups", "€12,5", "EUR", "en_IE", {{125, "€12,5"}}},
        {"euro in its own locale", "Preis: 12,99 €", "EUR", "de_DE", {{12.99, "12,99 €"}}},
        {"thousands suffix alone", "$5K", "USD", "en_US", {{5000, "$5K"}}},
        {"suffix only when nothing else matched", "$3 and $5K", "USD", "en_US", {{3, "$3"}}},
        {"plus is dropped", "$5+", "USD", "en_US", {{5, "$5"}}},
        {"no price", "five dollars", "USD", "en_US", {}},
        {"currency without detail", "$5", "XYZ", "en_US", {}},
    };
    for (const auto& c : cases) {
        // Made anew for each case because the detector changes the number style of the formatter
        // it is given.
        auto formatter = currencyFormatter(c.code, c.locale);
        const auto records = KTCurrencyDetector::detectCurrencyFromText(c.text, formatter, false);
        EXPECT_EQ(printed(found(records)), printed(c.expected)) << c.name;
        for (const auto& r : records)
            EXPECT_EQ(r.currencyCode, c.code) << c.name;
    }
}

TEST_F(TextDetection, RecordsCarryTheWholeMatchAndADisplayText) {
    auto dollars = currencyFormatter("USD", "en_US");
    // Starts from another style so that the switch to currency, made on the caller's own object,
    // can be seen.
    dollars.setNumberStyle(foundation::NumberFormatter::Style::decimal);
    auto records = KTCurrencyDetector::detectCurrencyFromText("Total $1,234.56 today", dollars, false);
    EXPECT_EQ(dollars.numberStyle(), foundation::NumberFormatter::Style::currency);
    ASSERT_EQ(records.size(), 1u);
    // The first blank is at 5, the nine characters of the price fill 6 to 14 and the second blank
    // is at 15, so the exclusive end is 16. The detected text is trimmed, the range is not.
    EXPECT_EQ(records[0].range, (DetectedTextRange{5, 16})); // the blanks on both sides
    EXPECT_EQ(records[0].formattedString, "$1,235");         // over 99: whole units
    EXPECT_FALSE(records[0].boundingBox);
    EXPECT_EQ(records[0].confidence, 0);

    // Ranges count UTF-16 code units: the emoji takes two.
    records = KTCurrencyDetector::detectCurrencyFromText("\U0001F600 $0.5 and $12.5", dollars, false);
    ASSERT_EQ(records.size(), 2u);
    // The emoji fills 0 and 1, the blank is at 2, "$0.5" runs from 3 to 6 and the blank at 7
    // closes the match.
    EXPECT_EQ(records[0].range, (DetectedTextRange{2, 8}));
    EXPECT_EQ(records[0].formattedString, "$0.5"); // one or less: two significant digits
    EXPECT_EQ(records[1].range, (DetectedTextRange{11, 17}));
    EXPECT_EQ(records[1].formattedString, "$12.5");
}

TEST_F(TextDetection, AutomaticDetectionTriesTheCodesInOrder) {
    // Both currencies can be written with a bare "$", so the first code in the list claims the
    // price and the second finds nothing left.
    auto records = KTCurrencyDetector::autoDetectCurrencyDataFromText("$10", {"USD", "AUD"}, false);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].currencyCode, "USD");
    records = KTCurrencyDetector::autoDetectCurrencyDataFromText("$10", {"AUD", "USD"}, false);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].currencyCode, "AUD");

    // What a currency found is taken out whole: the "$5" of "A$50" stays for the next currency.
    records =
        KTCurrencyDetector::autoDetectCurrencyDataFromText("$5 or A$50 or 7 €", {"USD", "AUD", "EUR"}, false);
    // The dollar search cannot take "$50", because an "A" stands in front of the symbol. Removing
    // the found "$5" wherever that text occurs would turn "A$50" into "A0" and lose the Australian
    // price.
    EXPECT_EQ(printed(found(records)), printed({{5, "$5"}, {50, "A$50"}, {7, "7 €"}}));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].currencyCode, "AUD");
    EXPECT_EQ(records[2].currencyCode, "EUR");

    EXPECT_TRUE(KTCurrencyDetector::autoDetectCurrencyDataFromText("$10", {}, false).empty());
}

// The formatter's locale decides which separator is the decimal one, so "1,234.50" and "1.234,50"
// both give 1234.5. A lone "0" fits neither branch of the number pattern, and "$5" fails because
// only a blank or the start of the text may come before the digits.
TEST_F(TextDetection, PlainNumbers) {
    const std::vector<DetectionCase> cases = {
        {"grouped, decimal point", "1,234.50", "USD", "en_US", {{1234.5, "1,234.50"}}},
        {"grouped, decimal comma", "1.234,50", "EUR", "de_DE", {{1234.5, "1.234,50"}}},
        {"a percentage is no number", "50%", "USD", "en_US", {}},
        {"a number behind a symbol is no plain number", "$5", "USD", "en_US", {}},
        {"thousands suffix", "2k", "USD", "en_US", {{2000, "2k"}}},
        {"single digits 1 to 9 only", "0 and 7", "USD", "en_US", {{7, "7"}}},
        {"between words", "Pay 12 now, 3% later", "USD", "en_US", {{12, "12"}}},
    };
    for (const auto& c : cases) {
        const auto formatter = currencyFormatter(c.code, c.locale);
        const auto records = KTCurrencyDetector::detectNumberDataFromText(c.text, formatter, false);
        EXPECT_EQ(printed(found(records)), printed(c.expected)) << c.name;
        // Plain numbers carry no currency, although the formatter has a code set.
        for (const auto& r : records)
            EXPECT_FALSE(r.currencyCode) << c.name;
    }
    const auto records =
        KTCurrencyDetector::detectNumberDataFromText("Pay 12 now", currencyFormatter("USD", "en_US"), false);
    ASSERT_EQ(records.size(), 1u);
    // As with prices, the range includes the blanks at 3 and 6, while the text is just "12".
    EXPECT_EQ(records[0].range, (DetectedTextRange{3, 7}));
    EXPECT_EQ(records[0].formattedString, "12");
}

TEST_F(TextDetection, NoCurrencyCodeFindsNothing) {
    auto formatter = currencyFormatter("USD", "en_US");
    formatter.setCurrencyCode("");
    EXPECT_TRUE(KTCurrencyDetector::detectCurrencyFromText("$5", formatter, false).empty());
}

TEST_F(TextDetection, AnInvalidSymbolIsReportedAndFindsNothing) {
    // Only the dollar sign is escaped in the symbol group, so this symbol adds an opening bracket
    // that nothing closes and the pattern cannot compile.
    catalog->addCurrency("XTS", "(", "(", {"("}, "(", "en_US");
    auto formatter = currencyFormatter("XTS", "en_US");
    // A pattern that fails to compile counts as finding nothing, so the suffix pattern is tried
    // next and fails too. The text holds one price for each of them.
    EXPECT_TRUE(KTCurrencyDetector::detectCurrencyFromText("(5 and (6K", formatter, false).empty());
    const auto lines = console.lines();
    // Guards the call to front() below, which needs at least one line.
    ASSERT_FALSE(lines.empty());
    // Both the plain and the suffix pattern were tried; each failure is printed.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("invalid regex: ", 0) == 0; }),
              2);
    EXPECT_NE(lines.front().find("U_REGEX_MISMATCHED_PAREN"), std::string::npos) << lines.front();
}
