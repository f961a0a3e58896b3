/*
 * Runs lists of page text nodes through convertCurrenciesInArray and checks which nodes change and
 * how. The fixture fills the catalog with rates; convert turns the callback interface into a
 * returned result, and converted reduces that to the node list. The table test and the random test
 * compare node lists, while the refusal test reads the error from convert directly. A price spread
 * over several nodes is written into one of them and the others become empty, so positions in the
 * list stay fixed.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "packages/detector/KTCurrencyDetector.hpp"
#include "packages/detector/tests/support/DetectorTest.hpp"

namespace {

using Nodes = std::vector<std::string>;

class TextNodeConversion : public DetectorTest {
  protected:
    // Rates are directed: EUR to USD and USD to EUR are separate entries, both 2, so 12.99 becomes
    // 25.98 in either direction. At 0.01, 1500 yen become 15 dollars.
    TextNodeConversion() {
        catalog->setRate("EUR", "USD", 2);
        catalog->setRate("USD", "EUR", 2);
        catalog->setRate("JPY", "USD", 0.01);
    }

    // The result is read as soon as the call returns, so the completion callback must have run by
    // then.
    KTCurrencyDetector::ArrayResult convert(const Nodes& nodes, const std::string& from = "EUR",
                                            const std::string& locale = "de_DE",
                                            const std::string& to = "USD") {
        int calls = 0;
        std::optional<KTCurrencyDetector::ArrayResult> result;
        KTCurrencyDetector::convertCurrenciesInArray(nodes, from, foundation::Locale(locale), to,
                                                     foundation::Locale("en_US"), false, false, false,
                                                     std::nullopt, [&](KTCurrencyDetector::ArrayResult r) {
                                                         ++calls;
                                                         result = std::move(r);
                                                     });
        // Catches a callback that never ran as well as one that ran twice. In the first case
        // value_or supplies the "none" failure, so the empty optional is never read.
        EXPECT_EQ(calls, 1);
        return result.value_or(
            KTCurrencyDetector::ArrayResult::failure(KTCurrencyDetectorError::custom("none")));
    }

    Nodes converted(const Nodes& nodes, const std::string& from = "EUR", const std::string& locale = "de_DE",
                    const std::string& to = "USD") {
        auto result = convert(nodes, from, locale, to);
        EXPECT_TRUE(result.isSuccess());
        // EXPECT_TRUE lets the test go on, so a failed result must not be asked for its value; the
        // marker node then shows up in the caller's comparison.
        return result.isSuccess() ? result.value() : Nodes{"<failure>"};
    }
};

// The defaulted members come last so that a euro row needs only its name, input and expected
// nodes.
struct NodeCase {
    const char* name;
    Nodes input;
    Nodes expected;
    const char* from = "EUR";
    const char* locale = "de_DE";
    const char* to = "USD";
};

} // namespace

// Each expected list is as long as its input. In "the fraction as written", 12 , 05 € must be read
// as 12.05 and give 24.1; losing the zero would read 12.5 and give 25.
TEST_F(TextNodeConversion, NodeLists) {
    // Euros read in German (symbol after the amount) into dollars at 2; dollars into euros at 2.
    const std::vector<NodeCase> cases = {
        {"empty list", {}, {}},
        {"no prices", {"Hello", "", "World"}, {"Hello", "", "World"}},
        {"a price inside a node", {"Preis: 12,99 €", "x"}, {"Preis:  $ 25.98", "x"}},
        {"the same price twice", {"5 € und 5 €"}, {" $ 10 und  $ 10"}},
        {"whole, separator, fraction, symbol", {"12", ",", "99", "€"}, {" $ 25.98", "", "", ""}},
        {"a blank node before the symbol", {"12", " ", "€"}, {" $ 24", "", ""}},
        {"the fraction as written", {"12", ",", "05", "€"}, {" $ 24.1", "", "", ""}},
        {"a separator at the end", {"12", ","}, {"12", ","}},
        {"a symbol between two numbers", {"10", "€", "20"}, {" $ 20", "", " $ 40"}},
        {"digits per price", {"0,40 €", "1.500 €"}, {" $ 0.8", " $ 3,000"}},
        {"symbol before, in separate nodes",
         {"$", "12", ".", "99"},
         {"", " € 25.98", "", ""},
         "USD",
         "en_US",
         "EUR"},
        {"the first node has no node before it", {"12", "x"}, {"12", "x"}, "USD", "en_US", "EUR"},
        {"no back combination for symbol-before currencies", {"12", "$"}, {"12", "$"}, "USD", "en_US", "EUR"},
        {"similar prices stay apart", {"$5 or $50"}, {" € 10 or  € 100"}, "USD", "en_US", "EUR"},
        {"yen numbers take a later symbol", {"1500", "¥"}, {" $ 15", ""}, "JPY", "ja_JP"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(converted(c.input, c.from, c.locale, c.to), c.expected) << c.name;
}

// A bad code on either side gives the same error, and lower-case "eur" counts as bad.
TEST_F(TextNodeConversion, UnusableCodesAreRefused) {
    const auto input = KTCurrencyDetectorError::custom("Input Error");
    EXPECT_EQ(convert({"5 €"}, "US-->").error(), input);
    EXPECT_EQ(convert({"5 €"}, "EUR", "de_DE", "eur").error(), input);
}

TEST_F(TextNodeConversion, WithoutRatesEveryNodeStays) {
    // Without rates the call still succeeds and hands the nodes back unchanged, including the
    // split price.
    catalog->clearRates();
    const Nodes nodes = {"Preis: 12,99 €", "12", ",", "99", "€"};
    EXPECT_EQ(converted(nodes), nodes);
}

// Random lists from a vocabulary of price pieces: the result always has one entry per node, and
// a node without digits is either kept or taken (emptied) into a neighbour's price.
TEST_F(TextNodeConversion, AnyListKeepsItsShape) {
    const Nodes vocabulary = {"12",  ",",   ".",  "99",  "€",  "",    " ", "Preis", "5 €",   "1.234,56 €",
                              "abc", "€ 3", "05", "EUR", "\n", "0,5", "7", "$",     "x 9 €", "1.500"};
    // The fixed seed makes a failing round repeatable with the same standard library.
    std::mt19937 random(20240611);
    // Both bounds are inclusive, so empty lists occur too.
    std::uniform_int_distribution<std::size_t> length(0, 9);
    std::uniform_int_distribution<std::size_t> pick(0, vocabulary.size() - 1);
    for (int round = 0; round < 1000; ++round) {
        Nodes nodes(length(random));
        for (auto& node : nodes)
            node = vocabulary[pick(random)];
        const Nodes result = converted(nodes);
        // ASSERT rather than EXPECT, because the loop below indexes result by the positions of
        // nodes.
        ASSERT_EQ(result.size(), nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].find_first_of("0123456789") != std::string::npos) continue;
            EXPECT_TRUE(result[i] == nodes[i] || result[i].empty())
                << "node " << i << " \"" << nodes[i] << "\"";
            // These can't be part of a euro price, so even emptying them is an error; "€", "EUR",
            // separators and blanks may be taken.
            if (nodes[i] == "Preis" || nodes[i] == "abc" || nodes[i] == "$") {
                EXPECT_EQ(result[i], nodes[i]);
            }
        }
    }
}
