/*
 * Decodes the text to code points, trims it, counts its characters and reads its leading
 * hexadecimal number. The count, not the number of digits read, selects how the number is split
 * into channels.
 */
#include "app/charts/ColorHex.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

bool isLetterMarkOrDigit(UChar32 c) {
    return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

int hexDigit(UChar32 c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

// The number at the start of the text, as the scanner reads it (saturating on overflow).
std::uint64_t scanHex(const std::vector<UChar32>& text) {
    std::size_t i = 0;
    while (i < text.size() && u_isWhitespace(text[i]))
        ++i;
    // The prefix is skipped only when a digit follows it. It still counts towards the length, so
    // "0xFFF" has five characters and gives black.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        hexDigit(text[i + 2]) >= 0)
        i += 2;
    std::uint64_t n = 0;
    bool overflow = false;
    for (; i < text.size() && hexDigit(text[i]) >= 0; ++i) {
        // Once one of the top four bits is set, the next shift would lose it.
        if (n > (std::numeric_limits<std::uint64_t>::max() >> 4)) overflow = true;
        n = (n << 4) | static_cast<std::uint64_t>(hexDigit(text[i]));
    }
    return overflow ? std::numeric_limits<std::uint64_t>::max() : n;
}

} // namespace

graphics::Color colorWithHexString(std::string_view hexString) {
    std::vector<UChar32> chars;
    for (std::int32_t i = 0, n = static_cast<std::int32_t>(hexString.size()); i < n;) {
        UChar32 c;
        U8_NEXT(hexString.data(), i, n, c);
        // Malformed UTF-8 becomes the replacement character, a symbol: it is trimmed at the ends,
        // and in the middle it counts as a character and stops the number.
        chars.push_back(c < 0 ? 0xFFFD : c);
    }
    std::size_t begin = 0, end = chars.size();
    while (begin < end && !isLetterMarkOrDigit(chars[begin]))
        ++begin;
    while (end > begin && !isLetterMarkOrDigit(chars[end - 1]))
        --end;
    std::vector<UChar32> trimmed(chars.begin() + static_cast<std::ptrdiff_t>(begin),
                                 chars.begin() + static_cast<std::ptrdiff_t>(end));
    // Characters as a reader counts them: a mark joins the character before it.
    std::size_t count = 0;
    for (std::size_t i = 0; i < trimmed.size(); ++i)
        if (i == 0 || (U_GET_GC_MASK(trimmed[i]) & U_GC_M_MASK) == 0) ++count;
    std::uint64_t n = scanHex(trimmed);
    std::uint64_t r = 0, g = 0, b = 0;
    switch (count) {
    case 3:
        // Multiplying by 17 repeats a digit: "F80" gives 15 × 17 = 255, 8 × 17 = 136 and 0.
        r = (n >> 8) * 17, g = ((n >> 4) & 0xF) * 17, b = (n & 0xF) * 17;
        break;
    case 6:
        // At most six digits were read, so the top channel needs no mask: "FF782C" gives 255, 120,
        // 44.
        r = n >> 16, g = (n >> 8) & 0xFF, b = n & 0xFF;
        break;
    case 8:
        // The mask removes the alpha byte above red: "80FF0000" gives 255, 0, 0.
        r = (n >> 16) & 0xFF, g = (n >> 8) & 0xFF, b = n & 0xFF;
        break;
    default:
        break;
    }
    return graphics::Color{static_cast<double>(r) / 255, static_cast<double>(g) / 255,
                           static_cast<double>(b) / 255, 1};
}
