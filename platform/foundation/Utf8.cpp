/*
 * Checks UTF-8 by walking it one code point at a time, and sends text through ICU for repair only
 * when that check fails. textFromOutside builds on validUtf8 and then swaps the NULs, which are
 * well-formed UTF-8 and so survive the first step.
 */
#include "platform/foundation/Utf8.hpp"

#include <cstdint>

namespace foundation {

bool isValidUtf8(std::string_view text) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char lead = byte(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        // The range of the second byte, narrowed below for four leads: E0 80 would be an overlong
        // form, ED A0 a surrogate (U+D800), F0 80 overlong again and F4 90 U+110000.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // Checked before the further bytes are read: a text that is just E2 82 has 0 + 3 > 2 and
        // is ill-formed.
        if (i + length > n) return false;
        if (byte(i + 1) < low || byte(i + 1) > high) return false;
        for (std::size_t k = 2; k < length; ++k)
            if ((byte(i + k) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

std::string validUtf8(std::string_view text) {
    if (isValidUtf8(text)) return std::string(text);
    // ICU replaces each maximal ill-formed subpart by one U+FFFD, as the Unicode standard advises.
    const icu::UnicodeString string =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    return toUtf8(string);
}

std::string textFromOutside(std::string_view text) {
    std::string out = validUtf8(text);
    if (out.find('\0') == std::string::npos) return out;
    std::string replaced;
    replaced.reserve(out.size() + 8);
    for (char c : out) {
        if (c == '\0')
            replaced += "\xEF\xBF\xBD";
        else
            replaced += c;
    }
    return replaced;
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace foundation
