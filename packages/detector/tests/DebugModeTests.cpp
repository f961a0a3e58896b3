/*
 * Runs the same set of detector calls without and with the debug flag and compares the results.
 * everything() joins what each call returns into one string, so a difference in any of them fails
 * a single comparison, and the console is checked after each run.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "packages/detector/DetectorDebug.hpp"
#include "packages/detector/KTCurrencyDetector.hpp"
#include "packages/detector/tests/support/DetectorTest.hpp"

// The debug flag only adds progress lines (which carry page texts): results stay the same, and a
// release build prints none of them.
namespace {

// Rates are set in both directions because the calls convert from euros to dollars and back.
class DebugMode : public DetectorTest {
  protected:
    DebugMode() {
        catalog->setRate("EUR", "USD", 2);
        catalog->setRate("USD", "EUR", 2);
    }

    // The callbacks write into the local `out`, so this relies on their being called before the
    // conversion returns.
    std::string everything(bool debug) {
        std::string out;
        const foundation::Locale german("de_DE");
        const foundation::Locale english("en_US");
        auto euros = currencyFormatter("EUR", "de_DE");
        for (const auto& r :
             KTCurrencyDetector::detectCurrencyFromText("Preis 12,99 € und 3 €", euros, debug))
            out += r.detectedString.value_or("") + "|";
        for (const auto& r : KTCurrencyDetector::detectNumberDataFromText("12 und 3,5", euros, debug))
            out += r.detectedString.value_or("") + "|";
        for (const auto& r :
             KTCurrencyDetector::autoDetectCurrencyDataFromText("$5 or 7 €", {"USD", "EUR"}, debug))
            out += r.detectedString.value_or("") + "|";
        // One price within a single text and one whose number and symbol are split by a tag.
        KTCurrencyDetector::convertCurrenciesInHTML(
            "<p>12,99 €</p><p><b>3</b> €</p>", "EUR", german, "USD", english, false, false, debug, "host",
            [&](KTCurrencyDetector::HTMLResult r) { out += r.isSuccess() ? r.value() : "failure"; });
        // A page without a price covers the path where there is nothing to convert.
        KTCurrencyDetector::convertCurrenciesInHTML(
            "<p>none</p>", "USD", english, "EUR", english, false, false, debug, std::nullopt,
            [&](KTCurrencyDetector::HTMLResult r) { out += r.isSuccess() ? r.value() : "failure"; });
        // The nodes cover the back combination (12 / , / 99 / €), a text that stays, the front
        // combination (€ / 5) and a price inside a node.
        KTCurrencyDetector::convertCurrenciesInArray({"12", ",", "99", "€", "x", "€", "5", "Preis 3 €"},
                                                     "EUR", german, "USD", english, false, false, debug,
                                                     std::nullopt, [&](KTCurrencyDetector::ArrayResult r) {
                                                         for (const auto& node : r.value())
                                                             out += node + "|";
                                                     });
        return out;
    }
};

} // namespace

TEST_F(DebugMode, OnlyAddsConsoleLinesAndNoneInReleaseBuilds) {
    // The quiet run has to come first, since its check for an empty console would fail after the
    // debug run has printed.
    const std::string quiet = everything(false);
    EXPECT_TRUE(console.lines().empty());
    EXPECT_EQ(everything(true), quiet);
    // Holds in both kinds of build: lines must appear where debug output is available and must be
    // absent where it is not.
    EXPECT_EQ(console.lines().empty(), !detector_debug::kAvailable);
}
