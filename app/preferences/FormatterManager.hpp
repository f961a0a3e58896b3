#pragma once
// The one rule for how many decimals an amount shows and which currency sign stands beside it,
// and the localised names of today and yesterday.
#include <memory>
#include <optional>
#include <string>

#include "app/preferences/KTCurrencyDecimal.hpp"
#include "platform/foundation/NumberFormatter.hpp"

class FormatterManager {
  public:
    FormatterManager() = delete;

    // A new currency formatter for the amount that will be formatted: three significant digits
    // up to 9, else no trailing zeros with decimals by the mode (none above 99 with smart
    // rounding, none above 9 with roundToInteger). The sign is the catalog's, with a blank on each
    // side unless bare, or empty with noSymbol. An absent amount gets four fraction digits.
    static std::shared_ptr<foundation::NumberFormatter>
    currencyFormatter(std::optional<double> amount, const std::string& currencyCode, bool noSymbol,
                      bool roundToInteger, KTCurrencyDecimal decimalMode, bool bareSymbol,
                      bool smartRounding);
    // The amount formatted: a plain decimal number for modes 0...4 with smart rounding, else
    // through currencyFormatter. None for an absent amount.
    static std::optional<std::string> formattedAmount(std::optional<double> amount,
                                                      const std::string& currencyCode, bool noSymbol,
                                                      bool roundToInteger, KTCurrencyDecimal decimalMode,
                                                      bool bareSymbol, bool smartRounding);

    static std::string todayTitle();
    static std::string yesterdayTitle();
    // The locale's name of the day `days` away from today ("today", "yesterday", "in 2 days"),
    // capitalised by the locale's rules.
    static std::string relativeDayTitle(int days);
};
