/*
 * Reduces text to what a number field accepts, in two independent ways. The filter walks the text
 * by user-perceived characters and keeps digits and one decimal mark; the other path runs the
 * expression tokenizer and looks only at its last token. Neither keeps state between calls, and
 * the mark is read from the locale each time.
 */
#include "app/preferences/NumberStringManager.hpp"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include "packages/expression/MathParserError.hpp"
#include "packages/expression/OperatorSet.hpp"
#include "packages/expression/Tokenizer.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/NumberFormatter.hpp"
#include "platform/foundation/Shared.hpp"

NumberStringManager& NumberStringManager::shared() {
    return foundation::Shared<NumberStringManager>::ref();
}

std::string NumberStringManager::filteredNumberString(std::string_view text) const {
    foundation::NumberFormatter formatter;
    formatter.setNumberStyle(foundation::NumberFormatter::Style::decimal);
    const char mark = formatter.decimalSeparator() == "," ? ',' : '.';

    icu::UnicodeString input =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(foundation::Locale::current().icu(), status));
    std::string kept;
    // When no iterator can be made the result is empty, just as for text without digits.
    if (U_FAILURE(status) || !characters) return kept;
    characters->setText(input);
    int32_t start = characters->first();
    for (int32_t end = characters->next(); end != icu::BreakIterator::DONE;
         start = end, end = characters->next()) {
        // A user-perceived character counts only when it is exactly one allowed code unit.
        if (end - start != 1) continue;
        // With "." as the mark "1,234.5" gives "1234.5"; with "," it gives "1,2345". Repeated
        // marks are all kept, so the result need not be a valid number.
        char16_t c = input.charAt(start);
        if ((c >= u'0' && c <= u'9') || c == static_cast<char16_t>(mark))
            kept.push_back(static_cast<char>(c));
    }
    return kept;
}

std::string NumberStringManager::numberString(std::string_view text) const {
    return filteredNumberString(text);
}

std::optional<std::string> NumberStringManager::lastInputNumber(std::string_view expression) const {
    std::vector<RawToken> tokens;
    try {
        tokens = Tokenizer(std::string(expression), OperatorSet::defaultSet()).tokenize();
    } catch (const MathParserError&) {
        return std::nullopt;
    }
    // "12+3.5" gives "3.5", while "12+" gives none.
    if (tokens.empty() || tokens.back().kind() != RawToken::Kind::number) return std::nullopt;
    return tokens.back().string();
}
