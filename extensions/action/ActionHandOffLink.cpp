/*
 * Writes the link that hands a conversion to the app: make turns the amount into plain decimal
 * text, percent-encodes the three values and falls back to the bare link when a part is missing.
 */
#include "extensions/action/ActionHandOffLink.hpp"

#include <array>
#include <charconv>
#include <cmath>

std::string ActionHandOffLink::make(const std::optional<std::string>& inputCurrency,
                                    const std::string& outputCurrency, std::optional<double> number) {
    if (!number || !inputCurrency) return bareLink;
    auto text = numberText(*number);
    if (!text) return bareLink;
    return std::string("varnel://convert?inputCurrency=") + encodeQueryValue(*inputCurrency) +
           "&outputCurrency=" + encodeQueryValue(outputCurrency) + "&inputNumber=" + encodeQueryValue(*text);
}

std::optional<std::string> ActionHandOffLink::numberText(double number) {
    if (!std::isfinite(number)) return std::nullopt;
    if (number == 0) number = 0; // no "-0"
    // Room for any finite value: the largest has 309 digits before the point, the smallest about
    // 324 places after it.
    std::array<char, 400> buffer{};
    auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), number, std::chars_format::fixed);
    if (ec != std::errc()) return std::nullopt;
    return std::string(buffer.data(), end);
}

std::string ActionHandOffLink::encodeQueryValue(const std::string& value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned, so a byte above 127 gives an index of 0 to 15 below, not a negative one.
    for (unsigned char c : value) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first: a space, 0x20, becomes %20.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
