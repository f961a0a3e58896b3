/*
 * Decides what counts as a transaction fee and turns fees into text and back. A stored value
 * passes through applied() before it is shown, so a missing or out-of-range one appears as the
 * default. Parsing only reads the number; the range is a separate question for isValid().
 */
#include "app/preferences/TransactionFee.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/NumberFormatter.hpp"
#include "platform/foundation/StringTable.hpp"

// NaN fails the comparisons and is refused; 0 is refused too, which is how an absent value becomes
// 2.5 in applied().
bool TransactionFee::isValid(double percent) {
    return percent > 0 && percent <= maximumFee;
}

double TransactionFee::applied(double stored) {
    return isValid(stored) ? stored : defaultFee;
}

double TransactionFee::stored(const UserDefaultsManager& settings) {
    return settings.appGroupDefaults().doubleForKey(SettingsKey::taxValue);
}

std::string TransactionFee::number(double stored) {
    const double fee = applied(stored);
    foundation::NumberFormatter formatter;
    formatter.setLocale(foundation::Locale("en_US_POSIX"));
    formatter.setUsesGroupingSeparator(false);
    formatter.setMaximumFractionDigits(5);
    formatter.setMinimumFractionDigits(0);
    if (auto text = formatter.string(fee)) return *text;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", fee);
    return buffer;
}

std::string TransactionFee::text(double stored) {
    return number(stored) + " %";
}

std::optional<double> TransactionFee::parse(const std::string& typed, const std::string& decimalSeparator) {
    std::string text = typed;
    // With a comma as separator "2,5" becomes "2.5". Resuming one place further on ends the loop
    // even when the separator is itself a point.
    if (!decimalSeparator.empty())
        for (auto at = text.find(decimalSeparator); at != std::string::npos;
             at = text.find(decimalSeparator, at + 1))
            text.replace(at, decimalSeparator.size(), ".");
    double value = 0;
    const auto* end = text.data() + text.size();
    // from_chars skips no blanks, so " 2" is refused; "2%" stops before the sign and fails the
    // whole-text test.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text, and a finite number: "nan", "inf" and overflowing exponents store nothing.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string TransactionFee::refusal() {
    return foundation::T("A fee is a number above 0% and at most 100%.");
}
