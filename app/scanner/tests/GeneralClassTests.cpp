/*
 * Checks the regular expressions that find an amount beside its currency symbol or code. Some
 * tests compare the pattern's text exactly, others compile it with ICU and match sample prices, so
 * both spelling and effect are fixed. In the expected patterns the code behind the number is an
 * alternative of its own at the end.
 */
#include <gtest/gtest.h>
#include <unicode/regex.h>

#include "app/scanner/GeneralClass.hpp"

namespace {

// The whole text must match and case is ignored, so "12.50 chf" fits CHF. A pattern that does not
// compile records a failure and counts as no match.
bool matchesWhole(const std::string& pattern, const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError pe;
    std::unique_ptr<icu::RegexPattern> p(icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern),
                                                                    UREGEX_CASE_INSENSITIVE, pe, status));
    if (U_FAILURE(status)) {
        ADD_FAILURE() << "does not compile: " << pattern;
        return false;
    }
    std::unique_ptr<icu::RegexMatcher> m(p->matcher(icu::UnicodeString::fromUTF8(text), status));
    return m->matches(status);
}

TEST(GeneralClass, TheEightFixedPatternsGetTheCodeBehindAlternative) {
    const auto& table = GeneralClass::currencyPatterns();
    ASSERT_EQ(table.size(), 8u);
    EXPECT_EQ(table.at("USD"), R"(((\$|USD)(\s+)?)[0-9]([\,\.\d]+)?)");
    EXPECT_EQ(table.at("CNY"), "((\\\xC2\xA5|\\\xEF\xBF\xA5|CNY|RMB)(\\s+)?)[0-9]([\\,\\.\\d]+)?");
    EXPECT_EQ(table.at("JPY"),
              "((\\¥|\\￥|JPY|\\円)(\\s+)?)[0-9]([\\,\\.\\d]+)?|[0-9]([\\,\\.\\d]+)?((\\s+)?(\\円))");
    // For USD the table pattern is followed by |[0-9]([\,\.\d]+)?((\s+)?(USD)), which takes "12.50
    // USD".
    for (const auto& [code, pattern] : table) {
        // Separators given do not change a table pattern.
        EXPECT_EQ(GeneralClass::amountPattern(code, ",", "."),
                  pattern + R"(|[0-9]([\,\.\d]+)?((\s+)?()" + code + "))")
            << code;
    }
}

TEST(GeneralClass, BuildsPatternsFromTheCatalogSymbolAndTheRegionSeparators) {
    // CHF's catalog symbol is multi-character text; the separators sit in the first alternative only.
    const auto chf = GeneralClass::amountPattern("CHF", ",", "'");
    EXPECT_NE(chf.find(R"((\s+)?)[0-9]([\,\'\d]+)?|[0-9]([\,\.\d]+)?((\s+)?(CHF)))"), std::string::npos)
        << chf;
    // The first alternative takes the 1, then '250,50 through the class built from the given
    // separators. The next text goes through the last alternative, whose separators stay comma and
    // dot.
    EXPECT_TRUE(matchesWhole(chf, "CHF 1'250,50"));
    EXPECT_TRUE(matchesWhole(chf, "12.50 chf"));
    // A code outside the catalog has no symbol: any number matches.
    EXPECT_EQ(GeneralClass::amountPattern("QQQ", ".", ","),
              R"(((\s+)?|QQQ(\s+)?)[0-9]([\.\,\d]+)?|[0-9]([\,\.\d]+)?((\s+)?(QQQ)))");
    EXPECT_TRUE(matchesWhole(GeneralClass::amountPattern("USD", ".", ","), "12.50 USD"));
    EXPECT_TRUE(matchesWhole(GeneralClass::amountPattern("USD", ".", ","), "usd 12.50"));
}

TEST(GeneralClass, EscapesOneCharacterSymbolsOnlyWhenTheyAreNoLetters) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Each sign that is neither letter nor digit gets its own backslash, wherever it stands: "A$€"
    // becomes A\$\€, with the A untouched.
    for (const auto& c : std::vector<Case>{{"$", "\\$"},
                                           {"£", "\\£"},
                                           {"₩", "\\₩"},
                                           {"R", "R"},
                                           {"7", "7"},
                                           {"US$", "US\\$"},
                                           {"A$€", "A\\$\\€"},
                                           {"kr", "kr"}}) {
        EXPECT_EQ(GeneralClass::escaped(c.text), c.escaped) << c.text;
    }
    // "R" must stay a letter, not become the escape \R (any line break).
    EXPECT_TRUE(matchesWhole("(" + GeneralClass::escaped("R") + "(\\s+)?)[0-9]+", "R 5"));
}

} // namespace
