#pragma once
// Reads localised number texts ("1.234,5" in German) with ICU's decimal format for one locale.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Locale.hpp"

class DecimalNumberFormatter {
  public:
    explicit DecimalNumberFormatter(const foundation::Locale& locale);
    // This thread's formatter for the locale, made on first use (making one loads ICU data).
    static const DecimalNumberFormatter& forLocale(const foundation::Locale& locale);

    // The number the whole text spells, none when the text (or any part of it) is no number.
    std::optional<double> number(std::string_view text) const;
    const std::string& decimalSeparator() const { return decimalSeparator_; }

  private:
    struct Impl;
    std::shared_ptr<const Impl> impl_;
    std::string decimalSeparator_;
};

// Reads a plain number text ("12", "12.", "12.5e-3", "2e+5") independently of any locale, rounding to
// the nearest double; a U+2212 minus sign counts as "-". Magnitudes beyond the double range read as
// infinity, those below it as 0. A text that starts with no number reads as NaN.
double readDecimalNumber(std::string_view text);
