/*
 * Tells which classes a longer UTF-8 character belongs to, and turns vulgar fractions and
 * superscripts into plain values. The class flags come from comparing bytes, with ASCII-led
 * characters and others taking separate branches. Fractions and superscripts are decoded to a
 * single code point instead, so one followed by a combining mark matches nothing. No state is kept
 * between calls.
 */
#include "packages/expression/CharacterClass.hpp"

namespace character_class {
namespace {

// string_view compares bytes as unsigned, and UTF-8 byte order is code point order. A longer text
// that begins with `high` sorts after it, so "\r\n" lies outside "\n" to "\r" and needs its own
// test below.
bool inRange(std::string_view c, std::string_view low, std::string_view high) {
    return c >= low && c <= high;
}

// The code point of a character made of exactly one UTF-8 sequence of two to four bytes, else -1.
long singleCodePoint(std::string_view c) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(c[k]); };
    // "½" is C2 BD: 2 << 6 is 128, plus 0x3D (61) gives 189, U+00BD.
    if (c.size() == 2 && (byte(0) & 0xE0) == 0xC0) return ((byte(0) & 0x1FL) << 6) | (byte(1) & 0x3F);
    if (c.size() == 3 && (byte(0) & 0xF0) == 0xE0)
        return ((byte(0) & 0x0FL) << 12) | ((byte(1) & 0x3FL) << 6) | (byte(2) & 0x3F);
    if (c.size() == 4 && (byte(0) & 0xF8) == 0xF0)
        return ((byte(0) & 0x07L) << 18) | ((byte(1) & 0x3FL) << 12) | ((byte(2) & 0x3FL) << 6) |
               (byte(3) & 0x3F);
    return -1;
}

} // namespace

std::uint8_t longCharacterFlags(std::string_view c) {
    if (c.empty()) return 0;
    const auto lead = static_cast<unsigned char>(c[0]);
    if (lead >= 0x80) {
        // Only some blanks lie beyond ASCII: U+0085, U+00A0, U+1680, U+2000-U+200B, U+2028, U+2029,
        // U+202F, U+205F, U+3000.
        if (lead != 0xC2 && lead != 0xE1 && lead != 0xE2 && lead != 0xE3) return 0;
        std::uint8_t out = 0;
        if (c == "\u00A0" || c == "\u1680" || inRange(c, "\u2000", "\u200B") || c == "\u202F" ||
            c == "\u205F" || c == "\u3000")
            out |= whiteSpace;
        if (c == "\u0085" || c == "\u2028" || c == "\u2029") out |= lineBreak;
        return out;
    }
    // An ASCII character with combining marks orders among its neighbours by its first byte.
    std::uint8_t out = 0;
    const bool isDigitCharacter = inRange(c, "0", "9");
    if (isDigitCharacter) out |= digit;
    // "5" with a combining mark gets digit, hexDigit and octalDigit: 1 + 2 + 4 = 7.
    if (isDigitCharacter || inRange(c, "a", "f") || inRange(c, "A", "F")) out |= hexDigit;
    if (inRange(c, "0", "7")) out |= octalDigit;
    if (inRange(c, "a", "z") || inRange(c, "A", "Z")) out |= asciiLetter;
    if (c == "\u00A0" || c == "\u1680" || inRange(c, "\u2000", "\u200B") || c == "\u202F" || c == "\u205F" ||
        c == "\u3000")
        out |= whiteSpace;
    // "\r\n" is one character of its own.
    if (inRange(c, "\n", "\r") || c == "\r\n" || c == "\u0085" || c == "\u2028" || c == "\u2029")
        out |= lineBreak;
    return out;
}

// Thirds and sixths are cut to seven digits, so "⅓" and "⅔" add up to 0.9999999, not 1.
std::optional<double> fractionValue(std::string_view c) {
    switch (singleCodePoint(c)) {
    case 0x00BD:
        return 0.5;
    case 0x2153:
        return 0.3333333;
    case 0x2154:
        return 0.6666666;
    case 0x00BC:
        return 0.25;
    case 0x00BE:
        return 0.75;
    case 0x2155:
        return 0.2;
    case 0x2156:
        return 0.4;
    case 0x2157:
        return 0.6;
    case 0x2158:
        return 0.8;
    case 0x2159:
        return 0.1666666;
    case 0x215A:
        return 0.8333333;
    case 0x215B:
        return 0.125;
    case 0x215C:
        return 0.375;
    case 0x215D:
        return 0.625;
    case 0x215E:
        return 0.875;
    default:
        return std::nullopt;
    }
}

char superscriptPlain(std::string_view c) {
    const long cp = singleCodePoint(c);
    switch (cp) {
    case 0x2070:
        return '0';
    case 0x00B9:
        return '1';
    case 0x00B2:
        return '2';
    case 0x00B3:
        return '3';
    case 0x207A:
        return '+';
    case 0x207B:
        return '-';
    case 0x207D:
        return '(';
    case 0x207E:
        return ')';
    default:
        // Four to nine are consecutive code points: U+2077 is 3 past U+2074, giving '7'. One to
        // three lie elsewhere and need their own cases.
        if (cp >= 0x2074 && cp <= 0x2079) return static_cast<char>('4' + (cp - 0x2074));
        return 0;
    }
}

} // namespace character_class
