#pragma once
// The transaction fee in percent: what a fee may be wherever one enters (the more-options field,
// the fee editor, stored and synced quick-action codes), and the stored "taxValue" as the converter
// applies it and the more-options screen shows it. Nothing stored reads 0 and means the default.
#include <optional>
#include <string>

class UserDefaultsManager;

struct TransactionFee {
    static constexpr double defaultFee = 2.5;
    static constexpr double maximumFee = 100;

    // A fee: above 0 and at most 100.
    static bool isValid(double percent);
    // The fee the converter applies for a stored value: the stored fee, else the default (nothing
    // stored, or a value that is no fee, as an older version or another device may have written).
    static double applied(double stored);
    // The stored "taxValue" of the settings (0 when absent).
    static double stored(const UserDefaultsManager& settings);
    // The bare number of the applied fee: a point, no grouping, at most five decimals.
    static std::string number(double stored);
    // The number, a blank and the percent sign.
    static std::string text(double stored);
    // Typed text read with the given decimal separator, kept only when the whole text is a finite
    // number (in range or not).
    static std::optional<double> parse(const std::string& typed, const std::string& decimalSeparator);
    // Why a typed text is no fee, in the user's words.
    static std::string refusal();
};
