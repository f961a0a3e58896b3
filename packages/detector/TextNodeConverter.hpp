#pragma once
// Converts the prices of one currency in the texts of a page's text nodes. A price inside a node
// is converted in place; a node holding only a number may take its symbol from a later node (the
// back combination: 12 / , / 99 / €) or from the node before it (the front combination:
// $ / 12 / . / 99). Nodes taken into a neighbour's price come back empty, so the result has one
// entry per node.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unicode/unistr.h>

#include "packages/detector/CurrencyAmountReader.hpp"
#include "packages/detector/KTCurrencyDetector.hpp"
#include "packages/detector/PageConversionRequest.hpp"
#include "packages/detector/PlainNumberReader.hpp"
#include "packages/detector/PriceFormatter.hpp"
#include "packages/detector/RegexBudget.hpp"
#include "platform/foundation/NumberFormatter.hpp"

class TextNodeConverter {
  public:
    explicit TextNodeConverter(PageConversionRequest request);

    KTCurrencyDetector::ArrayResult convert(const std::vector<std::string>& nodes) const;

  private:
    // One call's state.
    struct Pass {
        std::vector<icu::UnicodeString> nodes;
        std::vector<icu::UnicodeString> output;
        std::set<std::size_t> skipped;
        RegexBudget budget;
    };

    bool convertInside(Pass& pass, std::size_t i) const;
    bool convertBack(Pass& pass, std::size_t i) const;
    bool convertFront(Pass& pass, std::size_t i) const;

    // The node's text trimmed and compared with the neighbour symbols.
    bool isSymbol(const icu::UnicodeString& node) const;
    // The first plain number of a node, none when it has none.
    std::optional<DetectedCurrencyObject> firstNumber(const Pass& pass, const icu::UnicodeString& node) const;
    // A neighbour's number written behind a whole part: "12" and "05" read "12.05".
    static icu::UnicodeString joinedAmount(double whole, const DetectedCurrencyObject& fraction);
    // The price text of a source amount made from several nodes; none when it cannot be converted.
    std::optional<icu::UnicodeString> priceFor(double amount) const;
    icu::UnicodeString normalised(const icu::UnicodeString& text) const;

    PageConversionRequest request_;
    foundation::NumberFormatter input_;
    foundation::NumberFormatter output_;
    std::optional<PriceFormatter> prices_;
    std::optional<CurrencyAmountReader> amounts_;
    std::optional<PlainNumberReader> numbers_;
    std::vector<icu::UnicodeString> neighbourSymbols_;
    icu::UnicodeString decimal_;
    icu::UnicodeString grouping_;
    bool symbolAfter_ = false;
};
