#pragma once
// Classes of whole characters (user-perceived characters as UTF-8) for the tokenizer. Single-byte
// characters are classified through a table; longer ones compare as whole characters in Unicode
// order, so a digit followed by a combining mark still orders between "0" and "9".
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace character_class {

enum Flag : std::uint8_t {
    digit = 1,
    hexDigit = 2,
    octalDigit = 4,
    asciiLetter = 8,
    whiteSpace = 16,
    lineBreak = 32,
};

constexpr std::array<std::uint8_t, 256> makeAsciiTable() {
    std::array<std::uint8_t, 256> table{};
    for (int c = '0'; c <= '9'; ++c)
        table[c] |= digit | hexDigit;
    for (int c = '0'; c <= '7'; ++c)
        table[c] |= octalDigit;
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] |= asciiLetter;
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] |= asciiLetter;
    for (int c = 'a'; c <= 'f'; ++c)
        table[c] |= hexDigit;
    for (int c = 'A'; c <= 'F'; ++c)
        table[c] |= hexDigit;
    table[' '] |= whiteSpace;
    table['\t'] |= whiteSpace;
    for (int c = '\n'; c <= '\r'; ++c)
        table[c] |= lineBreak;
    return table;
}

inline constexpr std::array<std::uint8_t, 256> asciiTable = makeAsciiTable();

// Whether the character is the single byte `c`.
inline bool is(std::string_view character, char c) {
    return character.size() == 1 && character[0] == c;
}

// The flags of a character of several bytes (or none for the empty text past the end).
std::uint8_t longCharacterFlags(std::string_view c);

inline std::uint8_t flags(std::string_view c) {
    if (c.size() == 1) return asciiTable[static_cast<unsigned char>(c[0])];
    return longCharacterFlags(c);
}

inline bool isDigit(std::string_view c) {
    return (flags(c) & digit) != 0;
}
inline bool isHexDigit(std::string_view c) {
    return (flags(c) & hexDigit) != 0;
}
inline bool isOctalDigit(std::string_view c) {
    return (flags(c) & octalDigit) != 0;
}
inline bool isAsciiLetter(std::string_view c) {
    return (flags(c) & asciiLetter) != 0;
}
inline bool isWhiteSpace(std::string_view c) {
    return (flags(c) & whiteSpace) != 0;
}
inline bool isLineBreak(std::string_view c) {
    return (flags(c) & lineBreak) != 0;
}
inline bool isBlank(std::string_view c) {
    return (flags(c) & (whiteSpace | lineBreak)) != 0;
}

// The value of a vulgar-fraction character ("½" 0.5, "⅓" 0.3333333), none for other characters.
std::optional<double> fractionValue(std::string_view c);
// The plain character of a superscript ("²" '2', "⁻" '-'), or 0 for other characters.
char superscriptPlain(std::string_view c);

} // namespace character_class
