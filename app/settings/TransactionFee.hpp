#pragma once
// The transaction fee as the more-options screen shows and reads it: a stored 0 (or none) is the
// default 2.5; shown with a point, no grouping and at most five decimals; typed text is read with
// the current locale's decimal separator and kept only when the whole text is a finite number.
#include <optional>
#include <string>

struct TransactionFee {
    static constexpr double defaultFee = 2.5;
    // The bare number of a stored fee.
    static std::string number(double stored);
    // The number, a blank and the percent sign.
    static std::string text(double stored);
    static std::optional<double> parse(const std::string& typed, const std::string& decimalSeparator);
};
