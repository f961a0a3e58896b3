/*
 * Cuts a long text to a bounded start, checks that it is UTF-8 and asks CLD2 for its main
 * language, giving back CLD2's code.
 */
#include "platform/language/LanguageRecognizer.hpp"

#include <climits>

#include <cld2/public/compact_lang_det.h>

#include "platform/foundation/Utf8.hpp"

namespace language {

std::optional<std::string> LanguageRecognizer::dominantLanguage(std::string_view text) {
    // A description is short; the start of a long one tells its language as well.
    constexpr std::size_t kMaximumBytes = 64 * 1024;
    if (text.size() > kMaximumBytes) {
        // text[cut] is the first byte dropped. If it continues a character, the cut moves back to
        // that character's lead byte: a two-byte character at 65535 and 65536 moves it to 65535,
        // so no half character fails the UTF-8 check below.
        std::size_t cut = kMaximumBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text = text.substr(0, cut);
    }
    if (text.empty() || !foundation::isValidUtf8(text)) return std::nullopt;
    CLD2::Language language3[3];
    int percent3[3] = {0, 0, 0};
    int textBytes = 0;
    bool reliable = false;
    const CLD2::Language found = CLD2::ExtDetectLanguageSummary(
        text.data(), static_cast<int>(text.size()), true, language3, percent3, &textBytes, &reliable);
    if (found == CLD2::UNKNOWN_LANGUAGE || textBytes == 0) return std::nullopt;
    const char* code = CLD2::LanguageCode(found);
    if (code == nullptr || *code == '\0') return std::nullopt;
    return std::string(code);
}

} // namespace language
