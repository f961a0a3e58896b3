/*
 * Checks the exact regex text that CurrencyRegexManager builds for prices in plain text and in
 * page markup, against patterns written out by hand for the US dollar. The expectations for other
 * currencies come from the dollar strings by swapping the symbol group, so a change to a shared
 * piece is made once, in the constants. Because equal text does not prove that the engine accepts
 * a pattern, one test also compiles a grid of currencies and flags. The last test runs without the
 * fixture and reads the shared catalog.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "packages/detector/CurrencyDetectorCatalog.hpp"
#include "packages/detector/CurrencyRegexManager.hpp"
#include "packages/detector/DetectorRegex.hpp"
#include "packages/detector/KTCurrencyDetector.hpp"
#include "packages/detector/tests/support/DetectorTest.hpp"

namespace {

// The patterns for US dollars read in en_US, with the symbols "US$", "$", "USD" (official "$",
// preferred "US$").
const std::string kTextPattern =
    R"(((\()?(\s|^|\()(US\$|USD|\$)(\s*)?(&nbsp;)?([\.\,\d]+)(&nbsp;)?(\s*)?(US\$|USD|\$)(\))?(,)?(\.)?(\s|$)|)"
    R"((\()?(\s|^|\()(US\$|USD|\$)(\s*)?(&nbsp;)?([\.\,\d]+)(&nbsp;)?(\))?(,)?(\.)?(\s|$)|)"
    R"((\()?(\s|^|\()([\.\,\d]+)(&nbsp;)?(\s*)?(US\$|USD|\$)(\))?(,)?(\.)?(\s|$)))";
// One alternative only, with the symbol in front. The suffix group has no "?", so "$5K" fits while
// "$5" and "$5 K" do not.
const std::string kSuffixPattern =
    R"(((\()?(\s|^|\()(US\$|USD|\$)(\s*)?(&nbsp;)?([\.\,\d]+)((K)|(k)|(\+)|(!))(&nbsp;)?(\))?(,)?(\.)?(\s|$)))";
// Ends in "|", so a fourth alternative has to be appended. The form with a symbol on both sides
// stands first and wins where it fits: in "$1, $2" it takes "$1, $" as one match.
const std::string kMarkupCommon =
    R"((US\$|USD|\$)(\s*)?(&nbsp;)?([\.\,\d]+)(&nbsp;)?(\s*)?(US\$|USD|\$)|)"
    R"((US\$|USD|\$)(\s*)?(&nbsp;)?(((?=<!--)([\s\S]*?-->))*)?([\.\,\d]+)(&nbsp;)?|)"
    R"(([\.\,\d]+)(&nbsp;)?(((?=<!--)([\s\S]*?-->))*)?(\s*)?(US\$|USD|\$)|)";
// The look-behind for ">" and the look-ahead for "<" keep the surrounding tags out of the match.
// In <div><span>$</span>12<sup>99</sup></div> the match runs from <span> to </sup>: the symbol, a
// closing tag, the 12, one to three tags, then up to two more pieces of the amount, here the 99.
const std::string kMarkupSplit =
    R"((?<=>)(\s*)?(\n)*?(<[^>]*>)?(US\$|USD|\$)(\s*)?(&nbsp;)?(<\/[^>]*>)(\n)*?(\s*)?((<[^>]*>)*)?(\s*)?)"
    R"((((?=<!--)([\s\S]*?-->))*)?([\.\,\d]+)(&nbsp;)?(\n)*?(\s*)?(<[^>]*>){1,3}((\n)*?(\s*)?((<[^>]*>)*)?(\s*)?)"
    R"((((?=<!--)([\s\S]*?-->))*)?([\.\,\d]+)(&nbsp;)?(\n)*?(\s*)?)?((\n)*?(\s*)?(<[^>]*>)?(\s*)?(\n)*?)"
    R"((<[^>]*>)?(<[^>]*>)?(((?=<!--)([\s\S]*?-->))*)?([\.\,\d]+)(&nbsp;)?)?(\s*)?(\n)*?(<\/[^>]*>)?(?=<))";
// Takes one run of digits and has no look-arounds, so unlike kMarkupSplit it does not join cents
// that stand in an element of their own.
const std::string kMarkupShop =
    R"((\s*)?(\n)*?(<[^>]*>)?(US\$|USD|\$)(\s*)?(&nbsp;)?(<\/[^>]*>)(\n)*?(\s*)?((<[^>]*>)*)?(\s*)?)"
    R"(([\.\,\d]+)(&nbsp;)?(\s*)?(\n)*?(<[^>]*>)?)";
// For an amount whose element closes before the symbol, as in <p><b>12,50</b> €</p>. One to three
// closing tags must lie between the two.
const std::string kBehindClosingTags =
    R"((?<=>)(\s*)?(\n)*?(<[^>]*>)?(\n)*?(\s*)?([\.\,\d]+)(&nbsp;)?(((?=<!--)([\s\S]*?-->))*)?(\n)*?(\s*)?)"
    R"((<\/[^>]*>){1,3}((<[^>]*>)*)?(\s*)?(US\$|USD|\$)(\s*)?(\s*)?(\n)*?(<\/[^>]*>)?(?=<))";
// For an amount in pieces with the symbol last. After the first piece come a closing tag and two
// more tags, then one to three pieces, each ended by a tag: <p><b>12</b><sup><i>50</i></sup>
// €</p>.
const std::string kSplitAfter =
    R"((?<=>)(\s*)?(\n)*?(<[^>]*>)?(\n)*?(\s*)?([\.\,\d]+)(&nbsp;)?(((?=<!--)([\s\S]*?-->))*)?(\n)*?(\s*)?)"
    R"((<\/[^>]*>)(<[^>]*>)(<[^>]*>)((\n)*?(\s*)?([\.\,\d]+)(&nbsp;)?(((?=<!--)([\s\S]*?-->))*)?(<[^>]*>)){1,3})"
    R"((\n)*?(\s*)?((<[^>]*>)*)?(\s*)?(US\$|USD|\$)(\s*)?(\s*)?(\n)*?(<\/[^>]*>)?(?=<))";

// The text must not be searched for an empty string, which is found at every position and would
// keep the loop running.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // string is not replaced again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class PatternTest : public DetectorTest {
  protected:
    // Built after the DetectorTest base is constructed. Tests that change separators work on a
    // copy.
    foundation::NumberFormatter dollars = currencyFormatter("USD", "en_US");

    std::string pattern(const std::string& code, const foundation::NumberFormatter& formatter, bool html,
                        bool suffix, std::optional<std::string> host = std::nullopt) {
        auto text = CurrencyRegexManager::currencyPattern(code, formatter, html, suffix, host);
        // ASSERT cannot be used in a method that returns a value. A missing pattern is recorded as
        // a failure here and then compared as an empty string.
        EXPECT_TRUE(text.has_value());
        return text.value_or("");
    }
};

} // namespace

TEST_F(PatternTest, SymbolGroupTriesLongerSymbolsFirstAndEscapesOnlyTheDollar) {
    KTCurrencyDetail detail;
    detail.symbols = KTCurrencySymbols{"US$", "$", {"US$", "$", "USD"}};
    const auto symbols = CurrencyRegexManager::currencySymbols(detail);
    // Alternation tries its choices from left to right, so a symbol that begins a longer one, as
    // "$" begins "$US", has to come after it.
    EXPECT_EQ(symbols, (std::vector<std::string>{"US$", "USD", "$"}));
    EXPECT_EQ(CurrencyRegexManager::symbolsPattern(symbols), R"((US\$|USD|\$))");

    // Official and preferred symbols join at the end when new; other characters stay unescaped.
    detail.symbols = KTCurrencySymbols{"kr.", "Kr", {"€", "B/."}};
    // The listed symbols are sorted by length before the other two are added: "kr." has three
    // characters and still ends up behind "€". Length counts characters, since "€" and "B/." both
    // take three bytes in UTF-8.
    EXPECT_EQ(CurrencyRegexManager::symbolsPattern(CurrencyRegexManager::currencySymbols(detail)),
              "(B/.|€|Kr|kr.)");
}

TEST_F(PatternTest, TextPatternHasThreeAlternativesAndTheSuffixVariantOne) {
    EXPECT_EQ(pattern("USD", dollars, false, false), kTextPattern);
    EXPECT_EQ(pattern("USD", dollars, false, true), kSuffixPattern);
}

TEST_F(PatternTest, DigitsTakeAPlainSpaceOnlyWhenASeparatorIsOne) {
    struct Case {
        const char* grouping;
        const char* digits;
    };
    // The no-break spaces U+00A0 and U+202F leave the digit class as it is; only U+0020 widens it.
    for (const Case& c : {Case{" ", R"(([\.\,\ \d]+))"}, Case{"\u00a0", R"(([\.\,\d]+))"},
                          Case{"\u202f", R"(([\.\,\d]+))"}, Case{",", R"(([\.\,\d]+))"}}) {
        foundation::NumberFormatter formatter = dollars;
        formatter.setGroupingSeparator(c.grouping);
        EXPECT_EQ(CurrencyRegexManager::amountPattern(formatter, false), std::string(c.digits) + "(&nbsp;)?")
            << "grouping U+" << std::hex << static_cast<int>(static_cast<unsigned char>(c.grouping[0]));
    }
    foundation::NumberFormatter spaced = dollars;
    // The decimal separator counts like the grouping one. The second argument puts the required
    // suffix group between the digits and the optional &nbsp;.
    spaced.setDecimalSeparator(" ");
    EXPECT_EQ(CurrencyRegexManager::amountPattern(spaced, true),
              R"(([\.\,\ \d]+)((K)|(k)|(\+)|(!))(&nbsp;)?)");
}

TEST_F(PatternTest, MarkupPatternSwapsInTheShopFormOnlyForTheShopHost) {
    catalog->setShopHost("shop.example");
    const std::string usual = "(" + kMarkupCommon + kMarkupSplit + ")";
    EXPECT_EQ(pattern("USD", dollars, true, false), usual);
    EXPECT_EQ(pattern("USD", dollars, true, false, "www.other.example"), usual);
    // The page's host may be longer than the one set. Only the fourth alternative changes; the
    // three common ones stay in front.
    EXPECT_EQ(pattern("USD", dollars, true, false, "www.shop.example"),
              "(" + kMarkupCommon + kMarkupShop + ")");
    // The host is compared case-sensitively, and an unset shop host matches no page.
    EXPECT_EQ(pattern("USD", dollars, true, false, "www.SHOP.example"), usual);
    catalog->setShopHost("");
    EXPECT_EQ(pattern("USD", dollars, true, false, "www.shop.example"), usual);
}

TEST_F(PatternTest, SymbolAfterCurrenciesGetTheTrailingSymbolForms) {
    // The two trailing forms are joined last, so at a given position they are tried only after the
    // other four have failed. The swap runs over the joined text and reaches the symbol group in
    // all of them.
    const auto withTrailing = [](const std::string& symbolGroup) {
        return replaced("(" + kMarkupCommon + kMarkupSplit + "|" + kBehindClosingTags + "|" + kSplitAfter +
                            ")",
                        R"((US\$|USD|\$))", symbolGroup);
    };
    // Yen and yuan always; the euro in German because 10000 is written "10.000,00 €".
    EXPECT_EQ(pattern("JPY", currencyFormatter("JPY", "en_US"), true, false), withTrailing("(JP¥|JPY|¥)"));
    EXPECT_EQ(pattern("CNY", currencyFormatter("CNY", "en_US"), true, false), withTrailing("(CN¥|CNY|¥)"));
    foundation::NumberFormatter euros = currencyFormatter("EUR", "de_DE");
    // The formatter's locale decides for the euro, not the code: de_DE adds the trailing forms and
    // en_IE below does not.
    EXPECT_EQ(pattern("EUR", euros, true, false), withTrailing("(EUR|€)"));
    // The euro written before the amount gets neither.
    EXPECT_EQ(pattern("EUR", currencyFormatter("EUR", "en_IE"), true, false),
              replaced("(" + kMarkupCommon + kMarkupSplit + ")", R"((US\$|USD|\$))", "(EUR|€)"));
}

TEST_F(PatternTest, EveryPatternCompiles) {
    // Six codes with both flags give 24 patterns; the message names the combination that failed.
    for (const auto& code : {"USD", "EUR", "JPY", "CNY", "GBP", "CHF"}) {
        for (bool html : {false, true}) {
            for (bool suffix : {false, true}) {
                const auto text = pattern(code, currencyFormatter(code, "en_US"), html, suffix, "host");
                EXPECT_TRUE(DetectorRegex::compile(text).has_value()) << code << " " << html << suffix;
            }
        }
    }
    EXPECT_EQ(KTCurrencyDetector::numbersOnlyRegexPattern.size(), 62u);
    // A number has two or more characters or is a single digit from 1 to 9. In "50%" the first
    // branch needs both digits and is stopped by the percent sign; the second takes "5" but then
    // finds "0" where a blank or the end must be.
    EXPECT_EQ(KTCurrencyDetector::numbersOnlyRegexPattern,
              R"((^|(\s+))(([0-9][\,\.\d]+(?!%))|[1-9](?!%))(K)?(k)?(\+)?(\s|$))");
    EXPECT_TRUE(DetectorRegex::compile(KTCurrencyDetector::numbersOnlyRegexPattern).has_value());
}

TEST_F(PatternTest, NoDetailGivesNoPattern) {
    // The formatter is a valid one, so the missing result is due to the code alone. It must be
    // absent and not empty, because an empty pattern would match at every position.
    EXPECT_FALSE(CurrencyRegexManager::currencyPattern("XYZ", dollars, false, false, std::nullopt));
    EXPECT_FALSE(CurrencyRegexManager::currencyPattern("XYZ", dollars, true, false, "host"));
}

// The process's own catalog: the package's resources give the dollar its four ways of writing.
TEST(PatternWithTheBundledCatalog, UsesTheCatalogsSymbols) {
    // Declared before the formatter, which names no locale itself, and kept until the test ends.
    varnel_testing::PinnedLocale locale{"en_US"};
    foundation::NumberFormatter dollars;
    dollars.setCurrencyCode("USD");
    dollars.setNumberStyle(foundation::NumberFormatter::Style::currency);
    const auto text = CurrencyRegexManager::currencyPattern("USD", dollars, false, true, std::nullopt);
    ASSERT_TRUE(text);
    // The bundled symbols include "$US", which the dollar constants lack; it is sorted in ahead of
    // the plain "$".
    EXPECT_EQ(*text, replaced(kSuffixPattern, R"((US\$|USD|\$))", R"((US\$|\$US|USD|\$))"));
    EXPECT_TRUE(CurrencyDetectorCatalog::shared().isSupportedCurrencyCode("EUR"));
    // The page marker writes the target code inside an HTML comment, and "-->" in a code would end
    // that comment early.
    EXPECT_FALSE(CurrencyDetectorCatalog::shared().isSupportedCurrencyCode("US-->"));
    EXPECT_FALSE(CurrencyDetectorCatalog::shared().isSupportedCurrencyCode("usd"));
}
