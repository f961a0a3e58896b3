/*
 * Compares two searches over the same generated samples: a plain ICU matcher, and DetectorRegex
 * guided by the start positions from MatchStarts. Each currency's test passes its symbols and
 * formatter to expectSameMatches, which builds the text, suffix and markup patterns and compares
 * the spans sample by sample. The remaining tests look at single parts: symbols for which no start
 * positions are given, the rewriting of groups, and the scan for runs of digits.
 */
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/regex.h>

#include "packages/detector/CurrencyRegexManager.hpp"
#include "packages/detector/DetectorRegex.hpp"
#include "packages/detector/DetectorText.hpp"
#include "packages/detector/MatchStarts.hpp"
#include "packages/detector/tests/support/DetectorTest.hpp"

// The detector runs its patterns rewritten (no capturing groups, no doubled optional stars) and
// tries only the positions where a match can begin. On random texts made of price pieces, both
// must find exactly what the engine finds with the patterns as written, position by position.
namespace {

using Spans = std::vector<std::pair<int32_t, int32_t>>;

// Uses ICU directly, so nothing of DetectorRegex can influence the expected result. The spans are
// UTF-16 offsets with an exclusive end.
Spans referenceMatches(const std::string& pattern, const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(detector_text::utf16(pattern), 0, where, status));
    EXPECT_TRUE(U_SUCCESS(status)) << pattern;
    // The matcher refers to the text and the pattern without owning them, so both have to outlive
    // it.
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(text, status));
    Spans spans;
    while (matcher->find(status))
        spans.emplace_back(matcher->start(status), matcher->end(status));
    return spans;
}

// With null for the starts, the search is not limited to chosen positions.
Spans ourMatches(const std::string& pattern, const icu::UnicodeString& text, const MatchStarts* starts) {
    const auto regex = DetectorRegex::compile(pattern);
    EXPECT_TRUE(regex.has_value());
    Spans spans;
    // The reference runs without a time limit, so the budget is wide: a search cut short could
    // look like a difference in matches.
    const RegexBudget budget(std::chrono::seconds(30));
    for (const auto& match : regex->findAll(text, budget, starts))
        spans.emplace_back(match.range.lowerBound, match.range.upperBound);
    return spans;
}

using Parts = std::vector<std::vector<std::string>>;

// Price-shaped fragments (each part present or not), as in running text or in page markup,
// between pieces of noise.
std::string randomText(std::mt19937& random) {
    // Each row is one slot of a price, in reading order, and gives at most one of its choices.
    static const Parts text = {
        {" ", "(", "\n", "( ", "(("},                             // opening
        {"$", "US$", "USD", "€", "EUR", "kr.", "krX", "DKK"},     // symbol
        {" ", "&nbsp;", "  "},                                    // gap
        {"1", "23", "4.5", "12,50", "1.234,56", "1 000", "0.40"}, // amount
        {"K", "k", "+", "!", "%", "&nbsp;"},                      // suffix
        {" ", "  "},                                              // gap
        {"$", "€", "EUR", "kr."},                                 // symbol
        {")", ",", ".", " ", "\n", "),", ") "},                   // closing
    };
    // The single "," counts as an amount because the digit class accepts separators without a
    // digit. The row with "99" supplies the second piece of a split price or a symbol behind the
    // amount.
    static const Parts markup = {
        {" ", "\n", "> ", "<b>", "<p><span>"},                          // before
        {"$", "US$", "€", "EUR", "kr."},                                // symbol
        {" ", "&nbsp;", "</b>", "</b><i>", "<!--c-->", "</span> "},     // gap
        {"1", "23", "4.5", "12,50", "1.234,56", "1 000", ","},          // amount
        {"<sup>", "<!--c-->", "</b> ", "</i></b>", "<!--a--><!--b-->"}, // gap
        {"99", "05", "$", "€", "EUR", "kr."},                           // fraction or symbol
        {"</sup></span>", "</p>", "<", "x", " "},                       // after
    };
    // Lone "<!--" and "-->" leave comments open or closed without a start, "7" can lengthen an
    // amount next to it, and the emoji takes two UTF-16 units, which shifts all later offsets.
    static const std::vector<std::string> noise = {
        "x", "<p>", "</p>", "<i class=\"a\">", "-->", "<!--", ">", "\U0001F600", "\u00a0", "7", " ", "."};
    std::uniform_int_distribution<int> segments(0, 6);
    std::bernoulli_distribution present(0.6);
    std::bernoulli_distribution inMarkup(0.5);
    std::string sample;
    // The draw of 0 to 6 is counted down to 0 inclusive, which makes one to seven segments.
    for (int n = segments(random); n >= 0; --n) {
        // The range expression is evaluated once, so the table is drawn per segment and not per
        // slot. A segment never mixes slots of both tables, but neighbouring segments may.
        for (const auto& choices : inMarkup(random) ? markup : text) {
            // Symbol and amount are both present in about 0.6 × 0.6 = 36 percent of the segments;
            // the others give near misses.
            if (!present(random)) continue;
            sample += choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
        }
        sample += noise[std::uniform_int_distribution<std::size_t>(0, noise.size() - 1)(random)];
    }
    return sample;
}

class SearchEquivalence : public DetectorTest {
  protected:
    void expectSameMatches(const std::vector<std::string>& symbols,
                           const foundation::NumberFormatter& formatter, bool shopForm, int rounds) {
        const std::string text = CurrencyRegexManager::textCurrencyPattern(symbols, formatter, false);
        const std::string suffixed = CurrencyRegexManager::textCurrencyPattern(symbols, formatter, true);
        const std::optional<std::string> host =
            shopForm ? std::optional<std::string>("shop.example") : std::nullopt;
        const std::string markup = CurrencyRegexManager::htmlCurrencyPattern(symbols, formatter, host);
        const bool spaces = CurrencyRegexManager::amountsHoldSpaces(formatter);
        // These flags describe the alternatives in the markup pattern built above and must agree
        // with it, or positions where a match begins could be left out.
        const MatchStarts::MarkupForms forms{spaces, shopForm,
                                             CurrencyRegexManager::hasTrailingSymbolForms(formatter)};

        // A fixed seed repeats the same samples on each run. The standard does not fix how the
        // distributions use the engine, so another standard library may give other samples and
        // other counts below.
        std::mt19937 random(7);
        std::size_t found[3] = {0, 0, 0};
        for (int round = 0; round < rounds; ++round) {
            const icu::UnicodeString sample = detector_text::utf16(randomText(random));
            // One set of starts serves the plain and the suffixed pattern, since the suffixed one
            // opens just like the second alternative of the plain one.
            const auto textStarts = MatchStarts::forTextPattern(sample, symbols, spaces);
            const auto markupStarts = MatchStarts::forMarkupPattern(sample, symbols, forms);
            // Both are dereferenced below, so a missing one has to end the method here.
            ASSERT_TRUE(textStarts && markupStarts);
            const std::string shown = detector_text::utf8(sample);
            const Spans expected[3] = {referenceMatches(text, sample), referenceMatches(suffixed, sample),
                                       referenceMatches(markup, sample)};
            EXPECT_EQ(ourMatches(text, sample, &*textStarts), expected[0]) << shown;
            EXPECT_EQ(ourMatches(suffixed, sample, &*textStarts), expected[1]) << shown;
            EXPECT_EQ(ourMatches(markup, sample, &*markupStarts), expected[2]) << shown;
            // The same pattern without start positions tells the two parts apart: if only the
            // comparison above fails, the difference comes from the starts and not from the
            // rewriting.
            EXPECT_EQ(ourMatches(markup, sample, nullptr), expected[2]) << shown;
            // Two empty lists compare equal, so the matches of the reference are added up for the
            // check after the loop.
            for (int k = 0; k < 3; ++k)
                found[k] += expected[k].size();
        }
        // The samples hold enough prices of every family to mean something.
        for (std::size_t count : found)
            EXPECT_GE(count, 4u) << found[0] << " " << found[1] << " " << found[2];
    }
};

} // namespace

TEST_F(SearchEquivalence, DollarsBeforeTheAmount) {
    expectSameMatches({"US$", "USD", "$"}, currencyFormatter("USD", "en_US"), false, 250);
}

TEST_F(SearchEquivalence, EurosAfterTheAmountWithTheShopForm) {
    // The German euro formatter also brings in the forms with the symbol behind closing tags.
    expectSameMatches({"EUR", "€"}, currencyFormatter("EUR", "de_DE"), true, 250);
}

TEST_F(SearchEquivalence, WildcardSymbolsAndSpacesInAmounts) {
    auto formatter = currencyFormatter("DKK", "da_DK");
    // A plain space as separator enters the digit class, so "1 000" is one amount. The dot in
    // "kr." stays a wildcard, which is why the samples hold "krX" too.
    formatter.setGroupingSeparator(" ");
    // Spaces in amounts and gaps backtrack a lot in the engine: fewer, still varied samples.
    expectSameMatches({"kr.", "DKK"}, formatter, false, 70);
}

TEST_F(SearchEquivalence, SymbolsWithOtherSyntaxAreSearchedEverywhere) {
    // "a+" also matches "aa", so looking for its literal text would miss places where a match
    // begins. No starts are returned then, instead of an incomplete set.
    EXPECT_FALSE(MatchStarts::forTextPattern(u"$5", {"$", "a+"}, false));
    EXPECT_FALSE(MatchStarts::forMarkupPattern(u"$5", {"", "$"}, {}));
}

TEST(DetectorRegexRewrite, DropsCapturesButKeepsWhatTheyCannotChange) {
    // Only (a) captures. The look-arounds, the group that is already non-capturing, the bracket
    // inside a character class and the escaped bracket must come through unchanged.
    EXPECT_EQ(DetectorRegex::withoutCaptures(u"(a)(?=b)(?<=c)(?<!d)(?:e)[(]\\(x"),
              u"(?:a)(?=b)(?<=c)(?<!d)(?:e)[(]\\(x");
    // A starred group can already match nothing, so the "?" around it adds only a second way to
    // match the empty string, and with it more backtracking.
    EXPECT_EQ(DetectorRegex::withoutCaptures(u"(\\s*)?((<[^>]*>)*)?"), u"\\s*(?:<[^>]*>)*");
    // Back references, quoting and flags keep the pattern as it is.
    for (const char16_t* kept : {u"(a)\\1", u"\\Q(a)\\E", u"(?i)(a)", u"(?<name>a)"})
        EXPECT_EQ(DetectorRegex::withoutCaptures(kept), kept);
}

// A run begins with an ASCII digit and goes on over dots and any Unicode decimal digits.
// "$1,234.56 and 7" gives "1", "234.56" and "7", because the comma ends a run; "0..9" is a single
// run; the Arabic-Indic digit in front of the last "1" cannot begin one.
TEST(DetectorText, NumberRunsMatchThePattern) {
    for (const char16_t* sample :
         {u"", u"abc", u"$1,234.56 and 7", u".5 x 0..9", u"1\u0663\u0664.2", u"\u06631"}) {
        const icu::UnicodeString text(sample);
        std::vector<std::string> expected;
        for (const auto& [start, end] : referenceMatches(R"([0-9]([\.\d]+)?)", text))
            expected.push_back(detector_text::utf8(icu::UnicodeString(text, start, end - start)));
        std::vector<std::string> runs;
        for (const auto& run : detector_text::numberRuns(text))
            runs.push_back(detector_text::utf8(run));
        EXPECT_EQ(runs, expected) << detector_text::utf8(text);
    }
}
