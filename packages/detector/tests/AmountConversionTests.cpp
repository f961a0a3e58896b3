/*
 * Checks which digits a converted price is shown with, that one amount's digits do not affect the
 * next, and that a missing rate gives no price. The fixture sets a single rate, 0.9 from USD to
 * EUR, and passes the same formatter to every conversion of a test.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "packages/detector/KTCurrencyDetector.hpp"
#include "packages/detector/tests/support/DetectorTest.hpp"

namespace {

class AmountConversion : public DetectorTest {
  protected:
    AmountConversion() { catalog->setRate("USD", "EUR", 0.9); }

    foundation::NumberFormatter euros = targetFormatter("EUR", "en_US", "€");

    std::optional<std::string> convert(double amount, bool rounding, const std::string& to = "EUR") {
        return KTCurrencyDetector::convertAndFormatNumber(amount, "USD", to, foundation::Locale("en_US"),
                                                          euros, rounding, false);
    }
};

} // namespace

TEST_F(AmountConversion, DigitRules) {
    struct Case {
        double input;
        bool rounding;
        const char* expected;
    };
    // The threshold cases in numbers: 99.5 * 0.9 = 89.55 is shown as 90 because the input is over
    // 99, while 99 * 0.9 = 89.1 keeps its digit.
    const std::vector<Case> cases = {
        {150, false, "€135"},      // over 99: whole units
        {50, false, "€45"},        // no fraction digits forced
        {10.5, false, "€9.45"},    // ... but kept
        {50.5, true, "€45"},       // rounding: whole units
        {50.5, false, "€45.45"},   //
        {99, false, "€89.1"},      // the threshold is strict and looks at the input
        {99.5, false, "€90"},      //
        {0.5, false, "€0.45"},     // one or less: two significant digits
        {0.001, false, "€0.0009"}, //
        {0.5, true, "€0.45"},      // rounding has no effect there
        {0, false, "€0"},          {-3, false, "-€2.7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convert(c.input, c.rounding), c.expected) << c.input;
}

TEST_F(AmountConversion, DigitsHoldForOneAmountOnly) {
    EXPECT_EQ(convert(0.5, false), "€0.45");
    EXPECT_EQ(convert(1000, false), "€900");
    EXPECT_EQ(convert(10.5, false), "€9.45");
    EXPECT_FALSE(euros.usesSignificantDigits());
    EXPECT_EQ(euros.maximumFractionDigits(), 2);
    EXPECT_EQ(euros.minimumFractionDigits(), 2);
}

// First a target this fixture sets no rate for, then the known pair once its rate is gone.
TEST_F(AmountConversion, NoRateGivesNothing) {
    EXPECT_FALSE(convert(10, false, "GBP"));
    catalog->clearRates();
    EXPECT_FALSE(convert(10, false));
}
