/*
 * Checks how NumberStringManager reduces free text to digits with a decimal mark, and how it picks
 * the number at the end of an expression. Filtering works character by character and follows the
 * locale in force at the time of the call, so the same shared object gives different results as
 * the tests pin other locales.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/preferences/NumberStringManager.hpp"
#include "platform/testing/Testing.hpp"

TEST(NumberStringManager, FiltersUnderAPointLocale) {
    varnel_testing::PinnedLocale pinned("en_US");
    const auto& m = NumberStringManager::shared();
    EXPECT_EQ(m.filteredNumberString("abc"), "");
    EXPECT_EQ(m.filteredNumberString(""), "");
    // Nothing is parsed as a number: sign and exponent letter are simply dropped, and the 3 joins
    // the digits before it.
    EXPECT_EQ(m.filteredNumberString("-12.5e3"), "12.53");
    EXPECT_EQ(m.filteredNumberString("1,234.56"), "1234.56");
    EXPECT_EQ(m.filteredNumberString("1 234"), "1234");
    EXPECT_EQ(m.filteredNumberString("US$ 1\u00a0299.99 \u20ac"), "1299.99");
    // Other digits and a digit carrying a combining mark are not plain digits.
    EXPECT_EQ(m.filteredNumberString("\u0661\u0662 3\u03034"), "4");
    EXPECT_EQ(m.numberString("no digits"), "");
    EXPECT_EQ(m.numberString("(555) 12.0"), "55512.0");
}

TEST(NumberStringManager, FiltersUnderACommaLocale) {
    const auto& m = NumberStringManager::shared();
    {
        varnel_testing::PinnedLocale pinned("de_DE");
        // With a comma as decimal mark the point is dropped and the comma stays, so English
        // notation changes its value: 1,234.56 becomes 1,23456.
        EXPECT_EQ(m.filteredNumberString("1,234.56"), "1,23456");
        EXPECT_EQ(m.filteredNumberString("1.234,56 \u20ac"), "1234,56");
    }
    {
        // A separator other than "," keeps ".": Arabic's decimal mark is not ",".
        varnel_testing::PinnedLocale pinned("ar_EG");
        EXPECT_EQ(m.filteredNumberString("1,234.56"), "1234.56");
    }
}

TEST(NumberStringManager, LastInputNumber) {
    const auto& m = NumberStringManager::shared();
    // The number has to be the last token. A trailing operator, percent sign or closing bracket
    // gives no result, while trailing blanks are ignored, and the number is returned as typed:
    // "3." keeps its point.
    const struct {
        const char* text;
        std::optional<std::string> expected;
    } cases[] = {
        {"12+34", "34"},
        {"12+", std::nullopt},
        {"(5", "5"},
        {"12\u00d73.5", "3.5"},
        {"5%", std::nullopt},
        {"", std::nullopt},
        {"7", "7"},
        {"12\u22123.", "3."},
        {"2\u00f7(3+4)", std::nullopt},
        {"0.05", "0.05"},
        {"  8 ", "8"},
        {"sin", std::nullopt},
        // Text that does not tokenise.
        {"3+.", std::nullopt},
        {"4\u00d70x", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m.lastInputNumber(c.text), c.expected) << c.text;
    }
}
