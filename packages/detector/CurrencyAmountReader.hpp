#pragma once
// Finds the amounts of one currency in a text and reads them: the body of text detection, set up
// once for a currency-style formatter so a caller can read many texts with it.
#include <optional>
#include <string>
#include <vector>

#include <unicode/unistr.h>

#include "packages/detector/DetectedCurrencyObject.hpp"
#include "packages/detector/PriceFormatter.hpp"
#include "packages/detector/RegexBudget.hpp"
#include "platform/foundation/NumberFormatter.hpp"

class CurrencyAmountReader {
  public:
    // Takes the formatter's currency code, symbol and separators as they are now.
    CurrencyAmountReader(const foundation::NumberFormatter& formatter, bool debugMode);

    // The amounts in `text`, in text order; ranges are UTF-16 offsets into `text`. A text in which
    // the plain pattern finds nothing is searched again for amounts with a thousands suffix ("$5K").
    std::vector<DetectedCurrencyObject> read(const icu::UnicodeString& text, const RegexBudget& budget) const;

  private:
    std::optional<DetectedCurrencyObject> record(const icu::UnicodeString& matched,
                                                 DetectedTextRange range) const;

    foundation::NumberFormatter formatter_;
    std::string code_;
    std::vector<std::string> symbols_;
    // None without a currency code or catalog detail.
    std::optional<std::string> plainPattern_;
    std::optional<std::string> suffixPattern_;
    icu::UnicodeString decimal_;
    icu::UnicodeString grouping_;
    std::optional<PriceFormatter> display_;
    bool debugMode_;
};
