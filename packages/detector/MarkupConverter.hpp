#pragma once
// Converts the prices of one currency inside page markup: finds them with the markup pattern
// (falling back to the text pattern when it finds nothing), reads each from its matched markup,
// and puts the converted, formatted price in place of the whole match. A page where at least one
// price was converted ends with the converted-page marker naming the target currency.
#include <string>
#include <string_view>
#include <vector>

#include <unicode/unistr.h>

#include "packages/detector/KTCurrencyDetector.hpp"
#include "packages/detector/PageConversionRequest.hpp"
#include "packages/detector/PriceFormatter.hpp"
#include "packages/detector/RegexBudget.hpp"
#include "platform/foundation/NumberFormatter.hpp"

class MarkupConverter {
  public:
    explicit MarkupConverter(PageConversionRequest request);

    KTCurrencyDetector::HTMLResult convert(std::string_view markup) const;

    // "\n<!--Varnel: Converted To " + code + " --><br><br>\n"
    static std::string convertedMarker(std::string_view currencyCode);

  private:
    // The price text for one matched piece of markup; none when it cannot be read, converted or
    // formatted.
    std::optional<icu::UnicodeString> priceFor(const icu::UnicodeString& matched,
                                               const std::vector<std::string>& symbols,
                                               const PriceFormatter& output, const RegexBudget& budget) const;
    KTCurrencyDetector::HTMLResult inputError() const;
    KTCurrencyDetector::HTMLResult nothingFound() const;

    PageConversionRequest request_;
    icu::UnicodeString decimal_;
    icu::UnicodeString grouping_;
};
