/*
 * Evaluates the keypad's expression text and builds the texts shown for expressions, results and
 * amounts. For evaluation the text is repaired and rewritten into the engine's notation, then
 * parsed, with a second attempt if brackets are still open. For display, one path tokenizes the
 * text and regroups its numbers, while another strips and re-inserts blanks and then colours the
 * outcome in stretches. Amounts are handed on to the shared amount code. The only state kept here
 * is the locale's separator pair, cached under a lock. Texts are UTF-8, so sizes and offsets are
 * in bytes, not characters.
 */
#include "app/converter/MathManager.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "app/interface-kit/AttributedAmount.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/expression/Evaluator.hpp"
#include "packages/expression/Expression.hpp"
#include "packages/expression/MathParserError.hpp"
#include "packages/expression/Tokenizer.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/Locale.hpp"

using foundation::NumberFormatter;

namespace {

constexpr std::array<std::string_view, 4> kOperatorSigns = {MathManager::divideSign, MathManager::minusSign,
                                                            MathManager::plusSign, MathManager::multiplySign};

// Searching resumes behind each match in the original text, so inserted text is not searched
// again. That lets callers replace "%" with " %" without looping.
void replaceAll(std::string& text, std::string_view found, std::string_view replacement) {
    if (text.find(found) == std::string::npos) return;
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t start = 0;
    for (std::size_t at = text.find(found); at != std::string::npos; at = text.find(found, start)) {
        out.append(text, start, at - start);
        out.append(replacement);
        start = at + found.size();
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

// The platform's reading of a number text: the whole text, no blanks around it.
std::optional<double> readNumber(const std::string& text) {
    // strtod skips leading blanks by itself, so they have to be refused here. Text left over at
    // the end, as in "12a", is refused by the comparison with the end pointer.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    const char* begin = text.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    if (end != begin + text.size()) return std::nullopt;
    return value;
}

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the suffix.
bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Blanks and line breaks as the expression line drops them.
bool isWhitespaceOrNewline(UChar32 c) {
    return c == 0x09 || (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029 ||
           u_charType(c) == U_SPACE_SEPARATOR;
}

// Takes one whole UTF-8 character. The constants ϕ, π and τ and both "." and "," count as part of
// a number and so get the number colour.
bool isNumberCharacter(std::string_view character) {
    static constexpr std::array<std::string_view, 6> kOthers = {"\u03D5", "\u03C0", "\u03C4", ".", ","};
    if (character.size() == 1 && character[0] >= '0' && character[0] <= '9') return true;
    return std::find(kOthers.begin(), kOthers.end(), character) != kOthers.end();
}

} // namespace

// No sign is the ending of another, so the order of the search does not matter. The returned view
// points at the constant, not into the text, and its size is the sign's byte length: 1 for "+", 3
// for "−".
std::string_view MathManager::trailingOperatorSign(std::string_view text) {
    for (std::string_view sign : kOperatorSigns)
        if (endsWith(text, sign)) return sign;
    return {};
}

std::optional<double> MathManager::evaluate(const std::string& input) {
    std::string text = input;
    // This has to happen before a bracket is added, which would hide the operator: "(2+" becomes
    // "(2" and then "(2)".
    text.resize(text.size() - trailingOperatorSign(text).size());

    const auto opens = static_cast<std::size_t>(std::count(text.begin(), text.end(), '('));
    auto closes = static_cast<std::size_t>(std::count(text.begin(), text.end(), ')'));
    // The counts are equal only if each byte is "(" or nothing is left, so a lone operator,
    // emptied by the step above, throws here as well.
    if (opens == text.size()) throw MathManagerError(MathManagerError::Kind::startingWithBracket);
    if (closes < opens) {
        // Just one bracket is added before the first attempt. The count is raised with it so that
        // the retry adds only the rest: "((2+3" is first tried as "((2+3)" and then as "((2+3))".
        text.push_back(')');
        ++closes;
    }

    // The 0 at the end completes an exponent that is not typed yet: "3EE" becomes "3*10**0", and
    // "3EE2" becomes "3*10**02".
    replaceAll(text, "EE", "*10**0");
    replaceAll(text, "\u02B8", "**");
    replaceAll(text, "10\u02E3", "10**");
    replaceAll(text, "e\u02E3", "e**");
    replaceAll(text, "log\u2082", "log2");
    replaceAll(text, "USD", "*64.5");
    // Has to follow the replacements, as they produce the "**": "2ʸ" becomes "2**" and is then
    // evaluated as "2".
    if (text.size() >= 2 && endsWith(text, "**")) text.resize(text.size() - 2);

    try {
        return Evaluator::defaultEvaluator().evaluate(Expression::parse(text));
    } catch (const MathParserError& error) {
        // Only an unclosed bracket leads to the retry; other parser errors go to the caller. In
        // the retry below, by contrast, a parser error gives no value.
        if (error.kind().kindCase() != MathParserError::Kind::Case::missingCloseParenthesis) throw;
    }
    // Only the attempt with exactly the missing ")" can balance the text: fewer leave it open, more
    // close a bracket that was never opened. So that one attempt is made, not one per "(".
    if (closes >= opens) return std::nullopt;
    try {
        // The leading :: is needed to reach the free function, which the member of the same name
        // hides.
        return ::evaluate(text + std::string(opens - closes, ')'), Evaluator::defaultEvaluator());
    } catch (const MathParserError&) {
        return std::nullopt;
    }
}

std::pair<std::string, std::string> MathManager::chosenSeparators() {
    // The locale's own pair, looked up once per locale: ICU builds its symbols slowly, and the
    // expression line asks on every key.
    static std::mutex lock;
    static std::string identifier;
    static std::pair<std::string, std::string> locale;
    std::pair<std::string, std::string> separators;
    {
        const foundation::Locale current = foundation::Locale::current();
        std::lock_guard guard(lock);
        // The empty test forces a lookup while nothing is cached yet, even if the current locale's
        // identifier is empty too.
        if (current.identifier() != identifier || identifier.empty()) {
            identifier = current.identifier();
            locale = {current.decimalSeparator(), current.groupingSeparator()};
        }
        // Copied while the lock is held, so the settings below change only this call's pair and
        // not the cached one.
        separators = locale;
    }
    const auto& group = UserDefaultsManager::shared().appGroupDefaults();
    // A stored setting wins as it stands. The fixed "." is used only when there is no setting and
    // the locale gives an empty separator; the grouping separator follows the same rule with ",".
    if (auto s = group.stringForKey(SettingsKey::decimalSeparatorSelected))
        separators.first = *s;
    else if (separators.first.empty())
        separators.first = ".";
    if (auto s = group.stringForKey(SettingsKey::groupingSeparatorSelected))
        separators.second = *s;
    else if (separators.second.empty())
        separators.second = ",";
    return separators;
}

std::string MathManager::formatExpression(const std::string& text) {
    auto [decimal, grouping] = chosenSeparators();
    return formatExpression(text, decimal, grouping);
}

std::string MathManager::formatExpression(const std::string& text, const std::string& decimalSeparator,
                                          const std::string& groupingSeparator) {
    std::vector<RawToken> tokens;
    try {
        tokens = Tokenizer(text, OperatorSet::defaultSet()).tokenize();
    } catch (const MathParserError&) {
        // Text the tokenizer refuses is shown as typed instead of failing.
        return text;
    }
    NumberFormatter formatter;
    formatter.setNumberStyle(NumberFormatter::Style::decimal);
    formatter.setDecimalSeparator(decimalSeparator);
    formatter.setGroupingSeparator(groupingSeparator);

    std::string out;
    out.reserve(text.size() + text.size() / 3 + 4);
    for (const RawToken& token : tokens) {
        const std::string& s = token.string();
        switch (token.kind()) {
        case RawToken::Kind::number: {
            const std::size_t dot = s.find('.');
            if (dot != std::string::npos) {
                // Only the digits before the point go through the formatter, which would otherwise
                // round or drop typed decimals. With "," and "." swapped for display, "1234.50"
                // becomes "1.234,50". For ".5" the whole part is empty and gives no number, so the
                // token is kept unchanged.
                auto whole = readNumber(s.substr(0, dot));
                auto formatted = whole ? formatter.string(*whole) : std::nullopt;
                if (formatted)
                    out += *formatted + formatter.decimalSeparator() + s.substr(s.rfind('.') + 1);
                else
                    out += s;
            } else {
                auto value = readNumber(s);
                auto formatted = value ? formatter.string(*value) : std::nullopt;
                // A value shown as "0" keeps its typed form, so "00" is not shortened while it is
                // being entered.
                out += formatted && *formatted != "0" ? *formatted : s;
            }
            break;
        }
        case RawToken::Kind::exponent:
            out += s == "2" ? "\u00B2" : s;
            break;
        default:
            out += s;
        }
    }
    // A point just typed may not show up in the tokens' output, so it is added here unless the
    // output already ends with the separator's last character.
    if (endsWith(text, ".") && !decimalSeparator.empty()) {
        // The last character of the separator (a UTF-8 sequence).
        std::size_t last = decimalSeparator.size() - 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the loop steps back to its
        // first byte. For "٫" (D9 AB) it moves from AB to D9.
        while (last > 0 && (static_cast<unsigned char>(decimalSeparator[last]) & 0xC0) == 0x80)
            --last;
        if (!endsWith(out, std::string_view(decimalSeparator).substr(last))) out += decimalSeparator;
    }
    return out;
}

// Existing blanks go first, so the spacing depends only on the signs: "2×(3+4)" and "2 × (3 + 4)"
// both become "2 × ( 3 + 4 )". A trailing operator keeps the blank after it.
std::string MathManager::spacedExpression(const std::string& text) {
    std::string s;
    s.reserve(text.size() * 2);
    for (int32_t i = 0, length = static_cast<int32_t>(text.size()); i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(text.data(), i, length, c);
        // U8_NEXT gives a negative value for malformed bytes; these are kept rather than tested as
        // blanks.
        if (c >= 0 && isWhitespaceOrNewline(c)) continue;
        s.append(text, static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
    }
    for (std::string_view sign : kOperatorSigns)
        replaceAll(s, sign, " " + std::string(sign) + " ");
    replaceAll(s, "%", " %");
    replaceAll(s, "(", "( ");
    replaceAll(s, ")", " )");
    replaceAll(s, "USD", " USD");
    replaceAll(s, "EUR", " EUR");
    // A leading sign has just received a blank in front: "−5" is " − 5" at this point and "− 5"
    // afterwards. When no other character is found, the whole text is erased.
    s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
    return s;
}

graphics::AttributedString MathManager::attributedExpression(const std::string& text,
                                                             const graphics::Font& font,
                                                             const graphics::Font& percentFont,
                                                             const graphics::Color& color,
                                                             const graphics::Color& numberColor) {
    const std::string s = spacedExpression(text);
    // Each character's attributes, appended a stretch of equal ones at a time.
    graphics::TextAttributes number, other, percent;
    number.font = other.font = font;
    number.foregroundColor = numberColor;
    other.foregroundColor = percent.foregroundColor = color;
    percent.font = percentFont;
    graphics::AttributedString out;
    const graphics::TextAttributes* stretch = nullptr;
    int32_t stretchStart = 0;
    const auto length = static_cast<int32_t>(s.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(s.data(), i, length, c);
        const std::string_view character(s.data() + start, static_cast<std::size_t>(i - start));
        const graphics::TextAttributes* attributes = character == "%"               ? &percent
                                                     : isNumberCharacter(character) ? &number
                                                                                    : &other;
        // Stretches are told apart by the address of their attributes, one object per style. "12 +
        // 3 %" is appended as "12", " + ", "3", " " and "%".
        if (attributes == stretch) continue;
        if (stretch)
            out.append(s.substr(static_cast<std::size_t>(stretchStart),
                                static_cast<std::size_t>(start - stretchStart)),
                       *stretch);
        stretch = attributes;
        stretchStart = start;
    }
    // The loop appends a stretch only when the next one begins, so the last is still pending here.
    // For an empty text there is none.
    if (stretch) out.append(s.substr(static_cast<std::size_t>(stretchStart)), *stretch);
    graphics::ParagraphStyle paragraph;
    paragraph.alignment = graphics::TextAlignment::right;
    out.setParagraphStyle(paragraph);
    return out;
}

std::string MathManager::resultString(double value) {
    NumberFormatter formatter;
    // Ties go to the even digit: with three decimals 0.0625 gives 0.062 and 0.1875 gives 0.188.
    // The separators are the formatter's own, as the pair from chosenSeparators() is not set here.
    formatter.setRoundingMode(NumberFormatter::RoundingMode::halfEven);
    formatter.setNumberStyle(NumberFormatter::Style::decimal);
    // If the formatter has no text for the value, the result is an empty string and not an error.
    return formatter.string(value).value_or("");
}

graphics::AttributedString MathManager::formatResult(const graphics::Font& font, double value) {
    graphics::TextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = ThemeManager::textColor();
    return graphics::AttributedString(resultString(value), attributes);
}

std::shared_ptr<NumberFormatter> MathManager::numberFormatter(bool isCurrency) {
    return amountNumberFormatter(isCurrency);
}

std::string MathManager::amountString(const AmountOptions& options, double value,
                                      const std::string& currencyCode,
                                      const std::shared_ptr<const NumberFormatter>& formatter) {
    // Goes through the styled version with default fonts and colour and keeps just the text, so
    // the plain and the styled amount cannot differ in wording.
    return attributedAmount({}, {}, {}, options, value, currencyCode, formatter).string();
}

graphics::AttributedString
MathManager::attributedAmount(const graphics::Font& font, const graphics::Font& symbolFont,
                              const graphics::Color& color, const AmountOptions& options, double value,
                              const std::string& currencyCode,
                              const std::shared_ptr<const NumberFormatter>& formatter) {
    AmountStyle style;
    style.font = font;
    style.symbolFont = symbolFont;
    style.color = color;
    style.showsSymbol = options.showsSymbol;
    style.plain = options.plain;
    style.symbolBaselineOffset = options.symbolBaselineOffset;
    style.symbolUnstyled = options.unstyledSymbol;
    style.symbolPadded = options.paddedSymbol;
    // The :: selects the shared free function; without it the name would refer to this member.
    return ::attributedAmount(style, value, currencyCode, formatter);
}
