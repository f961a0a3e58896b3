#pragma once
// One shown conversion: what the output row, the fee caption, the custom-rate row and the
// handed-off activity display.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NumberFormatter.hpp"

struct ConverterResult {
    std::string inputCurrencyCode;
    std::string outputCurrencyCode;
    double input = 0;
    // Units of the output currency per unit of the input currency.
    double rate = 0;
    // rate × input, with the fee when it is on.
    double result = 0;
    // The amount shown: the result, or the input itself for a pair of one currency.
    double shown = 0;
    // The user's own rate for this pair was used (the custom-rate row shows).
    bool customRate = false;
    // "Including 2.5% transaction charges of 2.25"; empty without a fee.
    std::string feeCaption;
    // The result label's formatter; none lets the label choose (rounding or smart rounding off).
    std::shared_ptr<const foundation::NumberFormatter> outputFormatter;
    // The currency sign shows (rounding on).
    bool showsSymbol = true;
    // The text the result label shows.
    std::string outputText;
    // The whole-number result with the bare sign, for the handed-off activity.
    std::optional<std::string> convertedResultString;
};
