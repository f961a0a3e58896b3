/*
 * Turns a text, one next() call at a time, into tokens that are index ranges into it. next() skips
 * blanks, asks canExtract which rules may start at the current character and runs them through
 * extract until one succeeds. A rule reads ahead from the start and leaves index_ where the
 * following token begins. Positions count the characters of SourceText, not bytes, so a single
 * position may stand for several bytes. The text of a token is built later by text(), from the
 * same source.
 */
#include "packages/expression/TokenScanner.hpp"

#include <array>

#include "packages/expression/CharacterClass.hpp"
#include "packages/expression/Graphemes.hpp"

namespace cc = character_class;

namespace {

// The size test comes first so that an empty view or a multi-byte character is turned down before
// c[0] is read.
bool isOneOf(std::string_view c, char a, char b) {
    return c.size() == 1 && (c[0] == a || c[0] == b);
}
using character_class::is;

} // namespace

TokenScanner::TokenScanner(const SourceText& source, const OperatorTokenSet& operators,
                           const DecimalNumberFormatter* localized)
    : source_(source), operators_(operators), localized_(localized), size_(source.size()) {}

TokenScanner::Extracted TokenScanner::token(RawToken::Kind kind, std::size_t lower, std::size_t upper) {
    return Extracted::success(
        Token{kind, static_cast<std::uint32_t>(lower), static_cast<std::uint32_t>(upper)});
}

TokenScanner::Extracted TokenScanner::failure(MathParserError::Kind kind, std::size_t lower,
                                              std::size_t upper) {
    return Extracted::failure(MathParserError(std::move(kind), TextRange{lower, upper}));
}

std::optional<TokenScanner::Extracted> TokenScanner::next() {
    // Skipping comes before the end test, so trailing blanks end the scan quietly instead of
    // causing an error.
    while (index_ < size_ && cc::isBlank(at(index_)))
        ++index_;
    if (index_ >= size_) return std::nullopt;
    const std::size_t start = index_;
    // The order settles overlaps. Number would read "0x1F" as 0 and leave "x1F", so the radix
    // rules come first; identifier accepts letters, so operators spelled in letters must be tried
    // before it.
    static constexpr std::array<Extractor, 9> plain = {
        Extractor::hexNumber,      Extractor::octalNumber, Extractor::number,
        Extractor::specialNumber,  Extractor::exponent,    Extractor::variable,
        Extractor::quotedVariable, Extractor::operator_,   Extractor::identifier};
    static constexpr std::array<Extractor, 9> localized = {
        Extractor::hexNumber,      Extractor::octalNumber, Extractor::localizedNumber,
        Extractor::specialNumber,  Extractor::exponent,    Extractor::variable,
        Extractor::quotedVariable, Extractor::operator_,   Extractor::identifier};
    std::optional<Extracted> firstError;
    const std::string_view c = at(start);
    for (Extractor extractor : localized_ != nullptr ? localized : plain) {
        // Every start rule looks at the token's start, also after an extractor that failed further on.
        index_ = start;
        if (!canExtract(extractor, start, c)) continue;
        Extracted result = extract(extractor, start);
        if (result.isSuccess()) return result;
        // A failure is only remembered, because a later rule may still fit: in plain mode "0x"
        // without digits fails as hexadecimal, then number takes the "0". If no rule succeeds, the
        // earliest failure is reported, as it comes from the most specific rule.
        if (!firstError) firstError = std::move(result);
    }
    // Moves one character past the start, wherever the failed rules stopped, so a caller that goes
    // on after an error still makes progress.
    index_ = start + 1;
    if (firstError) return firstError;
    return failure(MathParserError::Kind::cannotParseIdentifier(), start, start);
}

// A cheap look at the first one or two characters. A yes is no promise of success: extract can
// still fail further on.
bool TokenScanner::canExtract(Extractor extractor, std::size_t start, std::string_view c) const {
    switch (extractor) {
    case Extractor::hexNumber:
        return is(c, '0') && isOneOf(at(start + 1), 'x', 'X');
    case Extractor::octalNumber:
        return is(c, '0') && isOneOf(at(start + 1), 'o', 'O');
    case Extractor::number:
        return cc::isDigit(c);
    case Extractor::localizedNumber:
        // Tried at any position, since the formatter decides what begins a number in its locale.
        return start < size_;
    case Extractor::specialNumber:
        return c.size() > 1 && cc::fractionValue(c).has_value();
    case Extractor::exponent:
        return c.size() > 1 && cc::superscriptPlain(c) != 0;
    case Extractor::variable:
        return is(c, '$');
    case Extractor::quotedVariable:
        return isOneOf(c, '"', '\'');
    case Extractor::operator_:
        return operators_.beginsSpelling(c);
    case Extractor::identifier:
        return identifierStartsAt(start);
    }
    return false;
}

TokenScanner::Extracted TokenScanner::extract(Extractor extractor, std::size_t start) {
    switch (extractor) {
    case Extractor::hexNumber:
        return radixNumber(start, RawToken::Kind::hexNumber, cc::isHexDigit,
                           MathParserError::Kind::cannotParseHexNumber());
    case Extractor::octalNumber:
        return radixNumber(start, RawToken::Kind::octalNumber, cc::isOctalDigit,
                           MathParserError::Kind::cannotParseOctalNumber());
    case Extractor::number:
        return number(start);
    case Extractor::localizedNumber:
        return localizedNumber(start);
    case Extractor::specialNumber:
        index_ = start + 1;
        return token(RawToken::Kind::fraction, start, start + 1);
    case Extractor::exponent:
        return exponent(start);
    case Extractor::variable:
        return variable(start);
    case Extractor::quotedVariable:
        return quotedVariable(start);
    case Extractor::operator_:
        return operatorSpelling(start);
    case Extractor::identifier:
        return identifier(start);
    }
    return failure(MathParserError::Kind::cannotParseIdentifier(), start, start);
}

// The range leaves out the two prefix characters: "0x1F" at 0 gives 2..<4, so text() returns "1F".
// A prefix with no digit behind it fails with an empty range at the start.
TokenScanner::Extracted TokenScanner::radixNumber(std::size_t start, RawToken::Kind kind,
                                                  bool (*isRadixDigit)(std::string_view),
                                                  MathParserError::Kind error) {
    std::size_t i = start + 2;
    while (i < size_ && isRadixDigit(at(i)))
        ++i;
    if (i == start + 2) {
        index_ = start;
        return failure(std::move(error), start, start);
    }
    index_ = i;
    return token(kind, start + 2, i);
}

// Reads digits, an optional point with optional digits, then an optional exponent. "12.5e-3" is
// one token, and "5." is accepted with its point.
TokenScanner::Extracted TokenScanner::number(std::size_t start) {
    std::size_t i = start;
    const auto takeDigits = [&] {
        while (i < size_ && cc::isDigit(at(i)))
            ++i;
    };
    takeDigits();
    // i may equal size_ here, so SourceText::character has to answer for the position just past
    // the end.
    if (is(at(i), '.')) {
        ++i;
        takeDigits();
    }
    if (isOneOf(at(i), 'e', 'E')) {
        // The "e" belongs to the number only if a digit follows it or its sign. Otherwise i
        // returns to the "e", so "2exp" gives the number 2 and leaves "exp" for the next token.
        const std::size_t beforeExponent = i++;
        if (const std::string_view sign = at(i); is(sign, '-') || is(sign, '+') || sign == "\u2212") ++i;
        if (i < size_ && cc::isDigit(at(i)))
            takeDigits();
        else
            i = beforeExponent;
    }
    index_ = i;
    const std::string_view text = source_.slice(start, i);
    if (text.empty() || text == ".") return failure(MathParserError::Kind::cannotParseNumber(), start, i);
    return token(RawToken::Kind::number, start, i);
}

// Grows a candidate one character at a time and stops at the first one the locale's formatter
// refuses. The number is thus the longest run whose every shorter beginning is also accepted.
TokenScanner::Extracted TokenScanner::localizedNumber(std::size_t start) {
    const std::string& separator = localized_->decimalSeparator();
    const auto endsWithSeparator = [&](std::string_view text) {
        return !separator.empty() && text.size() >= separator.size() &&
               text.substr(text.size() - separator.size()) == separator;
    };
    std::size_t i = start;
    std::string candidate;
    std::size_t accepted = 0; // bytes of `candidate` accepted so far
    std::optional<std::size_t> separatorPosition;
    while (i < size_ && !cc::isWhiteSpace(at(i))) {
        candidate += at(i);
        // Noted before the formatter is asked, because the test needs the candidate with this
        // character included; the separator may be several bytes long.
        if (!separatorPosition && endsWithSeparator(candidate)) separatorPosition = i;
        if (!localized_->number(candidate)) break;
        accepted = candidate.size();
        ++i;
    }
    // Hands back a separator with nothing behind it. With "," as separator and a formatter that
    // accepts "1,", the text "1, 2" ends the number at index 1 and leaves the comma for the next
    // token. The test looks at the accepted bytes alone, as the candidate may also hold the
    // refused character.
    if (separatorPosition && accepted > 0 &&
        endsWithSeparator(std::string_view(candidate).substr(0, accepted)))
        i = *separatorPosition;
    index_ = i;
    if (i == start) return failure(MathParserError::Kind::cannotParseNumber(), start, start);
    return token(RawToken::Kind::localizedNumber, start, i);
}

// Neighbouring superscripts form one token, so "x²³" has the single exponent 23; text() turns the
// digits into plain ones.
TokenScanner::Extracted TokenScanner::exponent(std::size_t start) {
    std::size_t i = start;
    while (i < size_ && cc::superscriptPlain(at(i)) != 0)
        ++i;
    index_ = i;
    if (i == start) return failure(MathParserError::Kind::cannotParseExponent(), start, start);
    return token(RawToken::Kind::exponent, start, i);
}

// Excludes just the characters that start other kinds of token. Blanks and operator characters
// pass here and are refused by identifier(), which then finds an empty name.
bool TokenScanner::identifierStartsAt(std::size_t index) const {
    if (index >= size_) return false;
    const std::string_view c = at(index);
    return !is(c, '$') && !is(c, '"') && !is(c, '\'') && !cc::isDigit(c);
}

TokenScanner::Extracted TokenScanner::variable(std::size_t start) {
    index_ = start + 1;
    if (!identifierStartsAt(start + 1))
        return failure(MathParserError::Kind::cannotParseVariable(), start, start);
    Extracted name = identifier(start + 1);
    if (name.isFailure())
        return failure(MathParserError::Kind::cannotParseVariable(), start, name.error().range().upperBound);
    // The range starts at the "$", so "$x" covers 0..<2; text() asks the source for the bare name.
    return token(RawToken::Kind::variable, start, name.value().upper);
}

// Only the quote character that opened the name closes it, so the other kind may appear inside.
// The range covers both quotes.
TokenScanner::Extracted TokenScanner::quotedVariable(std::size_t start) {
    const std::string_view quote = at(start);
    std::size_t i = start + 1;
    bool closed = false;
    bool empty = true;
    while (i < size_) {
        const std::string_view c = at(i++);
        // The character after a backslash is passed over unseen, so an escaped quote does not
        // close the name. A backslash at the very end leaves it unclosed.
        if (is(c, '\\')) {
            if (i >= size_) break;
            ++i;
            empty = false;
        } else if (c == quote) {
            closed = true;
            break;
        } else {
            empty = false;
        }
    }
    index_ = i;
    if (!closed) return failure(MathParserError::Kind::cannotParseQuotedVariable(), start, i);
    if (empty) return failure(MathParserError::Kind::zeroLengthVariable(), start, i);
    return token(RawToken::Kind::variable, start, i);
}

TokenScanner::Extracted TokenScanner::operatorSpelling(std::size_t start) {
    // Longest match on the lower-cased characters.
    std::size_t longest = start;
    // Walks the operator spellings character by character from state 0. `longest` keeps the end of
    // the last complete spelling, so when a longer one breaks off halfway, the shorter one found
    // on the way still counts.
    int node = 0;
    for (std::size_t k = start; k < size_; ++k) {
        node = operators_.step(node, expression_text::lowercasedCharacter(at(k), scratch_));
        if (node < 0 || !operators_.isPrefix(node)) break;
        if (operators_.isToken(node)) longest = k + 1;
    }
    // A spelling that begins with a letter never matches the start of a longer word.
    const bool refused = longest > start && cc::isAsciiLetter(at(start)) && cc::isAsciiLetter(at(longest));
    // A refused word is left to the identifier rule, which comes next. The error range is empty
    // when nothing matched and covers the matched spelling when it was refused.
    if (longest == start || refused) {
        index_ = start;
        return failure(MathParserError::Kind::cannotParseOperator(), start, longest);
    }
    index_ = longest;
    return token(RawToken::Kind::operator_, start, longest);
}

TokenScanner::Extracted TokenScanner::identifier(std::size_t start) {
    std::size_t i = start;
    for (; i < size_; ++i) {
        const std::string_view c = at(i);
        if (cc::isWhiteSpace(c)) break;
        // ASCII letters do not end a name even if they occur in operator spellings; otherwise an
        // operator such as "or" would split every word containing an "o" or "r".
        if (!cc::isAsciiLetter(c) && operators_.isOperatorCharacter(c)) break;
        // A vulgar fraction or a superscript starts a token of its own: "x²" is x to the power 2.
        if (c.size() > 1 && (cc::fractionValue(c) || cc::superscriptPlain(c) != 0)) break;
    }
    index_ = i;
    if (i == start) return failure(MathParserError::Kind::cannotParseIdentifier(), start, start);
    return token(RawToken::Kind::identifier, start, i);
}

std::string TokenScanner::text(const Token& token) const {
    switch (token.kind) {
    case RawToken::Kind::variable:
        return source_.variableName(token.lower, token.upper);
    case RawToken::Kind::exponent:
        return source_.plainSuperscripts(token.lower, token.upper);
    default:
        return std::string(source_.slice(token.lower, token.upper));
    }
}
