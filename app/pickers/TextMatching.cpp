/*
 * Folds UTF-8 text for matching that ignores case, and cuts out its first character.
 */
#include "app/pickers/TextMatching.hpp"

#include <algorithm>

#include <unicode/unistr.h>

std::string foldCase(std::string_view text) {
    auto u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    u.foldCase();
    std::string out;
    u.toUTF8String(out);
    return out;
}

std::string firstCharacter(const std::string& text) {
    if (text.empty()) return {};
    const auto c = static_cast<unsigned char>(text[0]);
    // The lead byte gives the length: 0xC3, which opens "ä", is below 0xE0 and means two bytes.
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return text.substr(0, std::min(n, text.size()));
}
