/*
 * Decides what a key press or an incoming text does to the converter's input text. The key
 * functions take the current text and return either the edited text or a refusal naming the labels
 * to shake, so the caller has to store the result. Operator signs can take several bytes, which is
 * why edits at the end of the text remove whole signs or characters. Text from elsewhere is
 * limited in length and bracket depth, and can also be checked against the keypad's characters.
 */
#include "app/converter/ConverterInputRules.hpp"

#include <algorithm>

#include "app/converter/MathManager.hpp"
#include "app/preferences/NumberStringManager.hpp"
#include "packages/expression/Graphemes.hpp"

namespace {

// A lone "0" counts as empty, so the first digit replaces it and backspace stops at it.
bool isEmptyInput(const std::string& text) {
    return text.empty() || text == "0";
}

bool endsWithDigit(std::string_view text) {
    return !text.empty() && text.back() >= '0' && text.back() <= '9';
}

std::optional<std::string> lastNumber(const std::string& text) {
    return NumberStringManager::shared().lastInputNumber(text);
}

} // namespace

bool ConverterInputRules::isOperatorSign(std::string_view sign) {
    return sign == MathManager::divideSign || sign == MathManager::minusSign ||
           sign == MathManager::plusSign || sign == MathManager::multiplySign;
}

bool ConverterInputRules::endsWithOperatorSign(std::string_view text) {
    return !MathManager::trailingOperatorSign(text).empty();
}

InputEdit ConverterInputRules::digit(const std::string& text, std::string_view digit) {
    if (auto number = lastNumber(text); number && number->size() >= maximumNumberLength)
        return InputEdit::refuse({ShakeTarget::inputLabel, ShakeTarget::inputExpressionLabel});
    // Typing 7 after "0" gives "7", not "07". It also handles the empty text, so back() below has
    // a character to read.
    if (isEmptyInput(text)) return InputEdit::accept(std::string(digit));
    if (text.back() == '%') return InputEdit::refuse({ShakeTarget::inputExpressionLabel});
    return InputEdit::accept(text + std::string(digit));
}

InputEdit ConverterInputRules::decimalPoint(const std::string& text) {
    if (isEmptyInput(text)) return InputEdit::accept("0.");
    // After an operator a new number starts, so "5+" becomes "5+0.". Text ending in "%", a bracket
    // or a point is refused.
    const bool afterOperator = endsWithOperatorSign(text);
    if (!endsWithDigit(text) && !afterOperator) return InputEdit::refuse({ShakeTarget::inputLabel});
    if (auto number = lastNumber(text); number && number->find('.') != std::string::npos)
        return InputEdit::refuse({ShakeTarget::inputLabel});
    return InputEdit::accept(text + (afterOperator ? "0." : "."));
}

InputEdit ConverterInputRules::operatorSign(const std::string& text, std::string_view sign) {
    if (text.empty()) return InputEdit::accept(text);
    // A second operator replaces the first: "5+" followed by the multiply sign keeps "5" and
    // appends the new sign. The size removed is in bytes.
    if (auto trailing = MathManager::trailingOperatorSign(text); !trailing.empty())
        return InputEdit::accept(text.substr(0, text.size() - trailing.size()) + std::string(sign));
    // Completes an unfinished decimal, so "5." becomes "5.0" before the sign.
    if (text.back() == '.') return InputEdit::accept(text + "0" + std::string(sign));
    return InputEdit::accept(text + std::string(sign));
}

InputEdit ConverterInputRules::percent(const std::string& text) {
    if (text.empty()) return InputEdit::accept(text);
    if (text.back() == '.') return InputEdit::accept(text + "0%");
    if (endsWithDigit(text)) return InputEdit::accept(text + "%");
    return InputEdit::refuse({ShakeTarget::inputExpressionLabel});
}

std::string ConverterInputRules::insertNumber(const std::string& text, const std::string& number) {
    // After an operator or an opening bracket the number continues the expression. Otherwise it
    // replaces the whole text, so inserting 12 into "5+3" gives "12".
    if (endsWithOperatorSign(text) || (!text.empty() && text.back() == '(')) return text + number;
    return number;
}

std::optional<std::string> ConverterInputRules::backspace(const std::string& text) {
    // None means there was nothing to delete. Past this line the text has at least one character,
    // which characters.back() needs.
    if (isEmptyInput(text)) return std::nullopt;
    auto characters = expression_text::characters(text);
    const std::size_t cut = text.size() - characters.back().size();
    return cut == 0 ? std::string("0") : text.substr(0, cut);
}

bool ConverterInputRules::acceptsOutsideText(std::string_view text) {
    // Four bytes is the longest character, so a longer text cannot be short enough.
    if (text.size() > maximumOutsideLength * 4) return false;
    std::size_t characters = 0, depth = 0;
    for (char c : text) {
        // Counts only bytes that start a UTF-8 character, so a two-byte sign counts once.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
        if (c == '(' && ++depth > maximumBracketDepth) return false;
        // An unmatched closing bracket is ignored, because the unsigned depth would wrap below
        // zero. Balance is not required, only limited nesting.
        if (c == ')' && depth > 0) --depth;
    }
    return characters <= maximumOutsideLength;
}

bool ConverterInputRules::isKeypadText(std::string_view text) {
    if (text.empty() || !acceptsOutsideText(text)) return false;
    // The signs that take more than one byte in UTF-8; "+" is a single byte and is matched below.
    // An ASCII hyphen is in neither set, so it is refused.
    static constexpr std::string_view kSigns[] = {"\u00F7", "\u2212", "\u00D7", "\u208B"};
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if ((c >= '0' && c <= '9') || c == '.' || c == '%' || c == '(' || c == ')' || c == '+') {
            ++i;
            continue;
        }
        bool matched = false;
        for (std::string_view sign : kSigns)
            if (text.substr(i, sign.size()) == sign) {
                i += sign.size();
                matched = true;
                break;
            }
        // Only the characters are checked, not their order, so ")+" passes.
        if (!matched) return false;
    }
    return true;
}
