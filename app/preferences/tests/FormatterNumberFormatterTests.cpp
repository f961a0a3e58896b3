// The platform number formatter that the amount rules are built on.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/NumberFormatter.hpp"
#include "platform/testing/Testing.hpp"

using foundation::NumberFormatter;

// Each style, and each currency code under the currency style, brings its own fraction digits, so
// a test that needs other limits must set them after the style. JPY gives 0 to 0 and BHD up to 3.
// The percent style multiplies by 100, so 0.25 reads 25%.
TEST(FormatterNumberFormatter, StylesSetTheirDefaultDigits) {
    varnel_testing::PinnedLocale pinned("en_US");
    NumberFormatter f;
    // With no style set the formatter has no decimals and no grouping: 1234.5678 becomes 1235.
    EXPECT_EQ(f.string(1234.5678), "1235");
    f.setNumberStyle(NumberFormatter::Style::decimal);
    EXPECT_EQ(f.maximumFractionDigits(), 3);
    EXPECT_EQ(f.string(1234.5678), "1,234.568");
    f.setNumberStyle(NumberFormatter::Style::currency);
    EXPECT_EQ(f.currencyCode(), "USD");
    EXPECT_EQ(f.string(1234.5), "$1,234.50");
    f.setCurrencyCode("JPY");
    EXPECT_EQ(f.minimumFractionDigits(), 0);
    EXPECT_EQ(f.maximumFractionDigits(), 0);
    f.setCurrencyCode("BHD");
    EXPECT_EQ(f.maximumFractionDigits(), 3);
    f.setNumberStyle(NumberFormatter::Style::percent);
    EXPECT_EQ(f.string(0.25), "25%");
}

TEST(FormatterNumberFormatter, DigitLimitsKeepEachOtherConsistent) {
    varnel_testing::PinnedLocale pinned("en_US");
    NumberFormatter f;
    f.setNumberStyle(NumberFormatter::Style::decimal);
    // The minimum may not exceed the maximum, so the limit set last moves the other. The decimal
    // style starts with a maximum of 3; a minimum of 5 lifts it to 5, and a maximum of 1 then
    // pulls the minimum down to 1.
    f.setMinimumFractionDigits(5);
    EXPECT_EQ(f.maximumFractionDigits(), 5);
    f.setMaximumFractionDigits(1);
    EXPECT_EQ(f.minimumFractionDigits(), 1);
    EXPECT_EQ(f.string(2.25), "2.2"); // half-even
    f.setRoundingMode(NumberFormatter::RoundingMode::halfUp);
    EXPECT_EQ(f.string(2.25), "2.3");
    // Significant digits take over from the fraction limits: 1234 keeps its first two digits and
    // is filled up with zeros.
    f.setMaximumSignificantDigits(2);
    EXPECT_TRUE(f.usesSignificantDigits());
    EXPECT_EQ(f.string(1234), "1,200");
}

TEST(FormatterNumberFormatter, OverridesAndParsing) {
    varnel_testing::PinnedLocale pinned("de_DE");
    NumberFormatter f;
    f.setNumberStyle(NumberFormatter::Style::decimal);
    EXPECT_EQ(f.decimalSeparator(), ",");
    EXPECT_EQ(f.groupingSeparator(), ".");
    EXPECT_EQ(f.number("1.234,5"), 1234.5);
    // The whole text has to be a number; a valid start followed by other characters gives no
    // value.
    EXPECT_EQ(f.number("1.234,5x"), std::nullopt);
    f.setDecimalSeparator("'");
    f.setGroupingSeparator(" ");
    EXPECT_EQ(f.string(1234.5), "1 234'5");

    // Formatters of other configurations do not see each other's settings.
    NumberFormatter g;
    g.setNumberStyle(NumberFormatter::Style::decimal);
    EXPECT_EQ(g.string(1234.5), "1.234,5");
    NumberFormatter copy = f;
    copy.setDecimalSeparator(",");
    EXPECT_EQ(f.string(1234.5), "1 234'5");
    EXPECT_EQ(copy.string(1234.5), "1 234,5");
}

TEST(FormatterNumberFormatter, OneFormatterFormatsFromSeveralThreads) {
    varnel_testing::PinnedLocale pinned("en_US");
    NumberFormatter f;
    f.setNumberStyle(NumberFormatter::Style::currency);
    f.setCurrencyCode("EUR");
    f.setCurrencySymbol(" EUR ");
    std::vector<std::thread> threads;
    // Threads only count mismatches here, and the single check runs after the joins. The joins
    // also have to come before the end of the test, because the threads hold references to locals.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&f, &wrong] {
            for (int i = 0; i < 200; ++i) {
                if (f.string(1234.5) != " EUR 1,234.50") ++wrong;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
