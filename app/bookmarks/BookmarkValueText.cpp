/*
 * Reads a typed number in two steps: a hand-written check of the whole text's form, then the
 * conversion. The check comes first because the conversion alone would also take words such as
 * "inf" and "nan".
 */
#include "app/bookmarks/BookmarkValueText.hpp"

#include <charconv>
#include <cmath>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// [+-]?[0-9]+(\.[0-9]*)?([eE][+-]?[0-9]+)?
bool matchesForm(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t digits = i;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    // At least one digit must precede the point: "5." passes, ".5" does not.
    if (i == digits) return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t exponent = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        if (i == exponent) return false;
    }
    // Leftover characters fail the text, as in "12a".
    return i == s.size();
}

} // namespace

std::optional<double> BookmarkValueText::value(std::string_view text) {
    if (!matchesForm(text)) return std::nullopt;
    const bool negative = text.front() == '-';
    // `from_chars` rejects a leading plus, so the sign is taken off here and a minus is put back
    // at the end.
    if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
    double number = 0;
    // from_chars reads the C locale's form, never the process locale's.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // "1e999" has the right form but is out of range, so it gives none.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
        return std::nullopt;
    return negative ? -number : number;
}

bool BookmarkValueText::isAcceptable(std::string_view text) {
    return text.empty() || value(text).has_value();
}
