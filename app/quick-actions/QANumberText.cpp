/*
 * Checks, converts and formats the numbers of the editors' fields. The typing check and the value
 * share one path, normalised and then QuickActionCode::parseNumber, so they cannot disagree about
 * what a number is.
 */
#include "app/quick-actions/QANumberText.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include "app/quick-actions/QuickActionCode.hpp"
#include "platform/foundation/Locale.hpp"

bool QANumberText::accepts(std::string_view current, graphics::TextRange range, std::string_view replacement,
                           std::string_view decimalSeparator) {
    // The length is compared with what remains after the location, because adding the two could
    // overflow.
    if (range.location > current.size() || range.length > current.size() - range.location) return false;
    std::string next(current.substr(0, range.location));
    next += replacement;
    next += current.substr(range.location + range.length);
    // With "," as separator, replacing the "5" of "1,5" by "25" gives "1,25", which reads as 1.25
    // and is accepted.
    return next.empty() || value(next, decimalSeparator).has_value();
}

std::string QANumberText::normalised(std::string_view text, std::string_view decimalSeparator) {
    if (decimalSeparator.empty() || decimalSeparator == ".") return std::string(text);
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // Compared as a whole string, since a separator may take several bytes.
        if (text.substr(i, decimalSeparator.size()) == decimalSeparator) {
            out += '.';
            i += decimalSeparator.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::optional<double> QANumberText::value(std::string_view text, std::string_view decimalSeparator) {
    return QuickActionCode::parseNumber(normalised(text, decimalSeparator));
}

std::string QANumberText::rateText(double rate) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), rate);
    if (error != std::errc()) return "1.0";
    std::string text(buffer.data(), end);
    // Must come before the suffix step, which would turn "inf" into "inf.0".
    if (!std::isfinite(rate)) return text;
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string QANumberText::localeDecimalSeparator() {
    const std::string separator = foundation::Locale::current().decimalSeparator();
    return separator.empty() ? std::string(".") : separator;
}
