/*
 * Splits UTF-8 text into user-perceived characters and lower-cases text, using ICU only where
 * simple byte rules are not enough. To split, characterStarts walks the code points and cuts the
 * text wherever a boundary is certain, then segment settles each span by the cheapest method that
 * fits. The result is a list of byte offsets closed by the text's size, or an empty list when
 * every byte is its own character. The offset functions need well-formed UTF-8, which characters
 * ensures by repairing its input first.
 */
#include "packages/expression/Graphemes.hpp"

#include <array>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include "platform/foundation/Fatal.hpp"
#include "platform/foundation/Utf8.hpp"

namespace expression_text {
namespace {

// Creating a break iterator loads rule data and is costly: each thread clones this prototype once.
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

// An iterator holds the text and position it is working on, so threads cannot share one.
icu::BreakIterator& threadIterator() {
    thread_local const std::unique_ptr<icu::BreakIterator> iterator(prototype().clone());
    if (!iterator) foundation::fatalError("Cannot create the character break iterator");
    return *iterator;
}

bool isAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Decodes the code point at `at` of well-formed UTF-8 and moves `at` behind it.
UChar32 decode(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if (lead < 0xE0) {
        const UChar32 cp = ((lead & 0x1F) << 6) | (byte(at + 1) & 0x3F);
        at += 2;
        return cp;
    }
    if (lead < 0xF0) {
        const UChar32 cp = ((lead & 0x0F) << 12) | ((byte(at + 1) & 0x3F) << 6) | (byte(at + 2) & 0x3F);
        at += 3;
        return cp;
    }
    const UChar32 cp = ((lead & 0x07) << 18) | ((byte(at + 1) & 0x3F) << 12) | ((byte(at + 2) & 0x3F) << 6) |
                       (byte(at + 3) & 0x3F);
    at += 4;
    return cp;
}

// Between two code points whose grapheme break property is "Other" there is always a boundary.
bool breaksOnBothSides(UChar32 cp) {
    // Control characters answer false, which keeps CR and LF in one span so that segment can join
    // them.
    if (cp < 0x80) return cp >= 0x20 && cp != 0x7F;
    return u_getIntPropertyValue(cp, UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_OTHER;
}

// Adds the character starts of text[from, to), a span that begins and ends at a boundary.
void segment(std::string_view text, std::size_t from, std::size_t to, std::size_t codePoints,
             std::vector<std::uint32_t>& starts) {
    // A lone code point is one character, whatever its properties.
    if (codePoints == 1) {
        starts.push_back(static_cast<std::uint32_t>(from));
        return;
    }
    const std::string_view span = text.substr(from, to - from);
    if (isAscii(span)) {
        for (std::size_t k = from; k < to; ++k)
            if (!(k > from && text[k] == '\n' && text[k - 1] == '\r'))
                starts.push_back(static_cast<std::uint32_t>(k));
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    UText utext = UTEXT_INITIALIZER;
    utext_openUTF8(&utext, span.data(), static_cast<int64_t>(span.size()), &status);
    icu::BreakIterator& iterator = threadIterator();
    iterator.setText(&utext, status);
    if (U_FAILURE(status)) foundation::fatalError("Cannot segment text into characters");
    // The iterator counts bytes from the start of the span, hence the added from. The span's end
    // is left out, because the next span or the closing offset supplies it.
    for (int32_t start = iterator.first(); start != icu::BreakIterator::DONE && start < int32_t(span.size());
         start = iterator.next())
        starts.push_back(static_cast<std::uint32_t>(from + static_cast<std::size_t>(start)));
    utext_close(&utext);
}

} // namespace

// For "a", "e", U+0301, "b" (5 bytes), the cut before "e" gives start 0. The accent prevents
// further cuts, so bytes 1 to 5 go to ICU, which adds 1 and 4. With the closing size the result is
// 0, 1, 4, 5. Offsets are 32-bit, which limits the text's length.
std::vector<std::uint32_t> characterStarts(std::string_view text) {
    std::vector<std::uint32_t> starts;
    if (isAscii(text) && text.find("\r\n") == std::string_view::npos) return starts;
    starts.reserve(text.size() + 1);
    std::size_t spanStart = 0;
    std::size_t codePoints = 0;
    bool previousBreaks = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t here = at;
        const bool breaks = breaksOnBothSides(decode(text, at));
        // A cut needs certainty on both sides, since a combining mark, for one, attaches to the
        // code point before it.
        if (here > 0 && previousBreaks && breaks) {
            segment(text, spanStart, here, codePoints, starts);
            spanStart = here;
            codePoints = 0;
        }
        ++codePoints;
        previousBreaks = breaks;
    }
    if (!text.empty()) segment(text, spanStart, text.size(), codePoints, starts);
    starts.push_back(static_cast<std::uint32_t>(text.size()));
    return starts;
}

std::vector<std::string> characters(std::string_view text) {
    // Declared outside the block because text may view it until the function returns.
    std::string repaired;
    if (!foundation::isValidUtf8(text)) {
        repaired = foundation::validUtf8(text);
        text = repaired;
    }
    std::vector<std::string> out;
    const std::vector<std::uint32_t> starts = characterStarts(text);
    // An empty list means one character per byte; empty text also lands here and yields no
    // characters.
    if (starts.empty()) {
        out.reserve(text.size());
        for (char c : text)
            out.emplace_back(1, c);
        return out;
    }
    // The last entry is the end offset, not a character.
    out.reserve(starts.size() - 1);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k)
        out.emplace_back(text.substr(starts[k], starts[k + 1] - starts[k]));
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
    // The root locale keeps the result independent of the user's language; Turkish rules, for
    // instance, would lower "I" differently. The byte length may change.
    string.toLower(icu::Locale::getRoot());
    std::string out;
    string.toUTF8String(out);
    return out;
}

// Avoids allocating for unchanged or single-byte characters. The returned view points into the
// static table, the argument or scratch, so the caller must keep both of the latter alive and
// unmodified while using it.
std::string_view lowercasedCharacter(std::string_view character, std::string& scratch) {
    static const std::array<char, 256> lower = [] {
        std::array<char, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return table;
    }();
    if (character.size() == 1) {
        const auto c = static_cast<unsigned char>(character[0]);
        return std::string_view(&lower[c], 1);
    }
    bool changes = false;
    for (std::size_t at = 0; at < character.size() && !changes;) {
        const UChar32 cp = decode(character, at);
        changes =
            cp < 0x80 ? (cp >= 'A' && cp <= 'Z') : u_hasBinaryProperty(cp, UCHAR_CHANGES_WHEN_LOWERCASED);
    }
    // Empty input also returns here, and scratch is left untouched.
    if (!changes) return character;
    scratch = lowercased(character);
    return scratch;
}

} // namespace expression_text
