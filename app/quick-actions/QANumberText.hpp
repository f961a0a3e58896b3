#pragma once
// The number fields of the fee and rate editors: what may be typed, what is written into a code,
// and how a rate is shown.
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/Text.hpp"

class QANumberText {
  public:
    QANumberText() = delete;

    // Whether replacing `range` (bytes) of `current` with `replacement` leaves a text that is empty
    // or reads whole as a number: the locale's decimal separator or "." as the point, an optional
    // sign and exponent, no "inf", "nan" or hexadecimal forms, no out-of-range magnitude. A range
    // outside the text is refused.
    static bool accepts(std::string_view current, graphics::TextRange range, std::string_view replacement,
                        std::string_view decimalSeparator);
    // The text with the locale's decimal separator written as ".", as codes store numbers.
    static std::string normalised(std::string_view text, std::string_view decimalSeparator);
    // The value of a field's text; none when it does not read.
    static std::optional<double> value(std::string_view text, std::string_view decimalSeparator);
    // The shortest text that reads back as `rate`, integral values with ".0" (1 -> "1.0",
    // 0.92 -> "0.92", 0.00001 -> "1e-05").
    static std::string rateText(double rate);
    // The current locale's decimal separator.
    static std::string localeDecimalSeparator();
};
