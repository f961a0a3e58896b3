#include "packages/expression/Graphemes.hpp"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "platform/foundation/Fatal.hpp"

namespace expression_text {
namespace {

// Creating a break iterator loads rule data and is costly; every split clones this prototype.
const icu::BreakIterator& prototype() {
    static const icu::BreakIterator* const iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        icu::BreakIterator* it = icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status);
        if (U_FAILURE(status) || it == nullptr)
            foundation::fatalError("Cannot create the character break iterator");
        return it;
    }();
    return *iterator;
}

bool isAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

} // namespace

std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    if (isAscii(text)) {
        // Keypad text: every byte is a character, except that "\r\n" is one.
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t length = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
            out.emplace_back(text.substr(i, length));
            i += length - 1;
        }
        return out;
    }
    const icu::UnicodeString string =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::unique_ptr<icu::BreakIterator> it(prototype().clone());
    it->setText(string);
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next()) {
        std::string piece;
        string.tempSubStringBetween(start, end).toUTF8String(piece);
        out.push_back(std::move(piece));
    }
    return out;
}

std::string lowercased(std::string_view text) {
    if (isAscii(text)) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    icu::UnicodeString string =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    string.toLower(icu::Locale::getRoot());
    std::string out;
    string.toUTF8String(out);
    return out;
}

} // namespace expression_text
