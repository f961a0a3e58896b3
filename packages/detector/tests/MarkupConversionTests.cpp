#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "packages/detector/KTCurrencyDetector.hpp"
#include "packages/detector/tests/support/DetectorTest.hpp"

namespace {

const std::string kDollarsToEuros = "\n<!--Varnel: Converted To EUR --><br><br>\n";

class MarkupConversion : public DetectorTest {
  protected:
    MarkupConversion() {
        catalog->setRate("USD", "EUR", 2);
        catalog->setRate("EUR", "USD", 2);
    }

    struct Outcome {
        int calls = 0;
        std::optional<KTCurrencyDetector::HTMLResult> result;

        std::string page() const { return result && result->isSuccess() ? result->value() : "<failure>"; }
        std::optional<KTCurrencyDetectorError> error() const {
            if (!result || result->isSuccess()) return std::nullopt;
            return result->error();
        }
    };

    Outcome convert(const std::string& markup, const std::string& from = "USD",
                    const std::string& locale = "en_US", const std::string& to = "EUR", bool rounding = false,
                    bool noSpaces = false, std::optional<std::string> host = std::nullopt) {
        Outcome outcome;
        KTCurrencyDetector::convertCurrenciesInHTML(markup, from, foundation::Locale(locale), to,
                                                    foundation::Locale("en_US"), rounding, noSpaces, false,
                                                    host, [&](KTCurrencyDetector::HTMLResult result) {
                                                        ++outcome.calls;
                                                        outcome.result = std::move(result);
                                                    });
        EXPECT_EQ(outcome.calls, 1);
        return outcome;
    }
};

} // namespace

TEST_F(MarkupConversion, Failures) {
    const auto nothing = KTCurrencyDetectorError::nothingFound("");
    const auto input = KTCurrencyDetectorError::custom("Input Error");
    EXPECT_EQ(convert("<p>No prices here</p>").error(), nothing);
    EXPECT_EQ(convert("").error(), nothing);
    // Codes must be catalog codes: nothing unchecked reaches the page or a lookup.
    EXPECT_EQ(convert("<p>$5</p>", "XYZ").error(), input);
    EXPECT_EQ(convert("<p>$5</p>", "USD", "en_US", "US-->").error(), input);
    EXPECT_EQ(convert("<p>$5</p>", "usd").error(), input);
    // Every price cannot be calculated without rates.
    catalog->clearRates();
    EXPECT_EQ(convert("<p>$5 and $6</p>").error(), nothing);
}

TEST_F(MarkupConversion, ConvertsPricesAndMarksThePageOnce) {
    EXPECT_EQ(convert("<p>Only $12.99 today</p>").page(), "<p>Only  € 25.98 today</p>" + kDollarsToEuros);
    EXPECT_EQ(convert("<p>$12.99</p>", "USD", "en_US", "EUR", false, true).page(),
              "<p>€25.98</p>" + kDollarsToEuros);
    // Digits: over 99 whole units, one or less two significant digits, each price on its own.
    EXPECT_EQ(convert("<p>$0.40</p><p>$1500</p><p>$150</p>").page(),
              "<p> € 0.8</p><p> € 3,000</p><p> € 300</p>" + kDollarsToEuros);
    // The symbol on both sides is tried first: the next price's symbol goes with the first price.
    EXPECT_EQ(convert("<p>$1, $2</p>").page(), "<p> € 22</p>" + kDollarsToEuros);
    EXPECT_EQ(convert("<p>$12.99</p>", "USD", "en_US", "EUR", true).page(), "<p> € 26</p>" + kDollarsToEuros);
}

TEST_F(MarkupConversion, LaterPricesStayInPlaceAfterLongerReplacements) {
    EXPECT_EQ(convert("<p>$1 \U0001F600 and $2.50</p><b>$3</b>").page(),
              "<p> € 2 \U0001F600 and  € 5</p><b> € 6</b>" + kDollarsToEuros);
    // A price that cannot be read stays as it was, the others are converted.
    EXPECT_EQ(convert("<p>$1.2.3 or $4</p>").page(), "<p>$1.2.3 or  € 8</p>" + kDollarsToEuros);
}

TEST_F(MarkupConversion, TokenBoundariesKeepSimilarPricesApart) {
    EXPECT_EQ(convert("<p>$5 or $50</p>").page(), "<p> € 10 or  € 100</p>" + kDollarsToEuros);
}

TEST_F(MarkupConversion, PricesSplitOverElements) {
    EXPECT_EQ(convert(R"(<div class="p"><span>$</span>12<sup>99</sup></div>)").page(),
              R"(<div class="p"> € 25.98</div>)" + kDollarsToEuros);
    EXPECT_EQ(convert("<p><span>$</span>1<i>,</i>234</p>").page(), "<p> € 2,468</p>" + kDollarsToEuros);
    EXPECT_EQ(convert("<p>$<!-- sale -->12</p>").page(), "<p> € 24</p>" + kDollarsToEuros);
    // The large-price element is wrapped so the converted price keeps its weight.
    EXPECT_EQ(convert(R"(<div><span class="price-large">$</span>12<sup>99</sup></div>)").page(),
              R"(<div><div style="font-weight: Medium; font-size: 25px;"> € 25.98</div></div>)" +
                  kDollarsToEuros);
}

TEST_F(MarkupConversion, EuroPagesInGerman) {
    const std::string marker = "\n<!--Varnel: Converted To USD --><br><br>\n";
    EXPECT_EQ(convert("<p>12.99 €</p><p>1.299 €</p><p>1.234,56 €</p>", "EUR", "de_DE", "USD").page(),
              "<p> $ 25.98</p><p> $ 2,598</p><p> $ 2,469</p>" + marker);
    // The symbol after the amount, behind the closing tag.
    EXPECT_EQ(convert("<p><b>12,50</b> €</p>", "EUR", "de_DE", "USD").page(), "<p> $ 25</p>" + marker);
}

TEST_F(MarkupConversion, ShopHostUsesTheShopForm) {
    catalog->setShopHost("shop.example");
    // The shop form needs no ">" before the price and ends at its last tag.
    const std::string page = "x <span>$</span><span>12</span>";
    EXPECT_EQ(convert(page, "USD", "en_US", "EUR", false, false, "www.shop.example").page(),
              "x € 24" + kDollarsToEuros);
    EXPECT_EQ(convert(page, "USD", "en_US", "EUR", false, false, "www.other.example").error(),
              KTCurrencyDetectorError::nothingFound(""));
}

TEST_F(MarkupConversion, TextPatternWhenTheMarkupSearchGivesUp) {
    // Forty comments between symbol and text can be grouped in 2^39 ways; the markup search
    // gives up, and the text pattern still finds the price that stands on its own.
    std::string comments;
    for (int i = 0; i < 40; ++i)
        comments += "<!--a-->";
    EXPECT_EQ(convert("<p>$" + comments + "x</p><p> $12.99 </p>").page(),
              "<p>$" + comments + "x</p><p> € 25.98</p>" + kDollarsToEuros);
}
