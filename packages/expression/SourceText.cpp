/*
 * Splits text into characters once and rebuilds names and superscripts from character ranges.
 */
#include "packages/expression/SourceText.hpp"

#include "packages/expression/CharacterClass.hpp"
#include "packages/expression/Graphemes.hpp"
#include "platform/foundation/Utf8.hpp"

SourceText::SourceText(std::string_view text) : view_(text) {
    if (!foundation::isValidUtf8(text)) {
        owned_ = foundation::validUtf8(text);
        owns_ = true;
    }
    // Splits the repaired copy if there is one; the parameter hides the method, hence `this->`.
    starts_ = expression_text::characterStarts(this->text());
    // The offsets include the end: "a²" gives 0, 1, 3, so two characters.
    count_ = starts_.empty() ? this->text().size() : starts_.size() - 1;
}

std::string SourceText::variableName(std::size_t from, std::size_t to) const {
    if (character(from) == "$") return std::string(slice(from + 1, to));
    std::string name;
    // Stops before the closing quote; a backslash is dropped and the next character kept, so
    // "a\"b" in quotes yields a"b.
    for (std::size_t k = from + 1; k + 1 < to; ++k) {
        if (character(k) == "\\") ++k;
        name += character(k);
    }
    return name;
}

std::string SourceText::plainSuperscripts(std::size_t from, std::size_t to) const {
    std::string plain;
    for (std::size_t k = from; k < to; ++k)
        plain += character_class::superscriptPlain(character(k));
    return plain;
}
