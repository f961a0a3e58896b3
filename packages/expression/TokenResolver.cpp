/*
 * Turns the scanner's raw tokens into resolved ones: numbers get their values, operators are
 * chosen by what stands before them, and tokens the text leaves out are inserted. One run covers
 * one source text; a superscript exponent gets a nested run over its plain form, and its tokens
 * are then moved to positions in the outer text. Each raw token is appended first and the
 * insertions are put in front of it afterwards. The public methods set up the source and the
 * number formatter for the run, and can turn the compact result into standalone tokens.
 */
#include "packages/expression/TokenResolver.hpp"

#include <limits>

#include "packages/expression/CharacterClass.hpp"
#include "packages/expression/DecimalNumberFormatter.hpp"
#include "packages/expression/TokenScanner.hpp"

namespace {

using Token = ResolvedTokens::Token;
using Kind = ResolvedTokens::Kind;
using Text = ResolvedTokens::Text;
using Arity = Operator::Arity;
using Associativity = Operator::Associativity;

// The bracket operators the resolver inserts: equal to the set's brackets, never in a set, immutable.
Operator* insertedBracket(bool opening) {
    static Operator* const open = [] {
        // The shared_ptr is allocated once and never deleted, so tokens may carry the bare pointer
        // at any time. It also gives the operator the owner that shared_from_this() needs later.
        static const auto* const keep = new std::shared_ptr<Operator>(
            Operator::make("open_paren", Arity::unary, Associativity::right, {"("}));
        return keep->get();
    }();
    static Operator* const close = [] {
        static const auto* const keep = new std::shared_ptr<Operator>(
            Operator::make("close_paren", Arity::unary, Associativity::left, {")"}));
        return keep->get();
    }();
    return opening ? open : close;
}

// Inserted brackets have an empty range, as they cover no typed text.
Token openingBracket(std::size_t at) {
    return TokenList::makeOperator(insertedBracket(true), {at, at}, Text::open);
}
Token closingBracket(std::size_t at) {
    return TokenList::makeOperator(insertedBracket(false), {at, at}, Text::close);
}

// Reads radix digits as an unsigned 64-bit integer; none when they do not fit (or are no digits).
std::optional<std::uint64_t> readUnsigned(std::string_view digits, unsigned radix) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'z')
            digit = static_cast<unsigned>(c - 'a') + 10;
        else if (c >= 'A' && c <= 'Z')
            digit = static_cast<unsigned>(c - 'A') + 10;
        else
            return std::nullopt;
        // Letters up to z are read as digits first; this test then rejects those too large for the
        // radix, such as 8 in octal or g in hexadecimal.
        if (digit >= radix) return std::nullopt;
        // Tests for overflow before it can happen. With radix 16, sixteen F digits just fit:
        // before the last one the value is 0x0FFFFFFFFFFFFFFF, equal to the limit (max - 15) / 16.
        // A seventeenth digit fails.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / radix) return std::nullopt;
        value = value * radix + digit;
    }
    return value;
}

// Tells whether a multiplication may be implied after the token. A function name does not count,
// since its arguments are still to come. Brackets answer through their operator, so this works
// only before grouping replaces that pointer.
bool endsOperand(const Token& token) {
    if (token.kind == Kind::number || token.kind == Kind::variable) return true;
    return token.isOperator() && token.op->isPostfix();
}

// Numbers, variables and function names all begin an operand; an operator or bracket does so only
// when it is prefix.
bool beginsOperand(const Token& token) {
    if (!token.isOperator()) return true;
    return token.op->isPrefix();
}

// One resolution over one source text (the whole input, or the plain text of an exponent).
class Resolution {
  public:
    Resolution(const SourceText& source, const OperatorTokenSet& operators, TokenResolverOptions options,
               const DecimalNumberFormatter* localized)
        : source_(source), operators_(operators), options_(options), localized_(localized) {}

    void run(TokenList& out) {
        TokenScanner scanner(source_, operators_, localized_);
        // Holds the first resolution error while the scanner reads on, so that a tokenizer error
        // later in the text is reported in its place.
        std::optional<MathParserError> failed;
        while (std::optional<TokenScanner::Extracted> element = scanner.next()) {
            if (element->isFailure()) throw element->error();
            if (failed) continue; // only a tokenizer error further on can still come first
            try {
                resolveOne(element->value(), out);
            } catch (const MathParserError& error) {
                // Nothing more is resolved after this, so the error kept is the first one. The
                // list may hold a partly resolved token, but the run ends by throwing.
                failed = error;
            }
        }
        if (failed) throw *failed;
        // resolveOne() adds the missing brackets only when another token follows, so a function
        // name at the very end gets its "()" here, both at the name's upper bound.
        if (options_.contains(TokenResolverOptions::allowArgumentlessFunctions()) && !out.empty() &&
            out.back().kind == Kind::identifier) {
            const std::size_t at = out.back().upper;
            out.push_back(openingBracket(at));
            out.push_back(closingBracket(at));
        }
    }

  private:
    void resolveOne(const TokenScanner::Token& raw, TokenList& out) {
        const std::size_t at = out.size();
        const bool hasPrevious = at > 0;
        const Token previous = hasPrevious ? out.back() : Token{};
        resolveToken(raw, hasPrevious ? &previous : nullptr, out);
        // One raw token may have become several. Only the first matters for the insertions: an
        // exponent starts with the power operator, so the exponent's own number is not mistaken
        // for a new operand.
        const Token first = out[at];

        // What the text leaves out goes before the token, decided by the token's first resolved part.
        Token insertions[3] = {};
        std::size_t inserted = 0;
        if (hasPrevious && options_.contains(TokenResolverOptions::allowArgumentlessFunctions()) &&
            previous.kind == Kind::identifier && !first.isOperator(Operator::Role::openBracket)) {
            insertions[inserted++] = openingBracket(previous.upper);
            insertions[inserted++] = closingBracket(previous.upper);
        }
        if (options_.contains(TokenResolverOptions::allowImplicitMultiplication())) {
            // After inserted brackets the closing one is the neighbour, not the function name. A
            // name without brackets followed by a variable can thus become a call, a
            // multiplication and the variable.
            const Token* before = inserted > 0  ? &insertions[inserted - 1]
                                  : hasPrevious ? &previous
                                                : nullptr;
            if (before != nullptr && endsOperand(*before) && beginsOperand(first)) {
                Operator* op =
                    options_.contains(TokenResolverOptions::useHighPrecedenceImplicitMultiplication())
                        ? operators_.implicitMultiplyOperator()
                        : operators_.multiplyOperator();
                // The star sits at the start of the following token, so any spaces between the
                // operands lie before it.
                insertions[inserted++] = TokenList::makeOperator(op, {first.lower, first.lower}, Text::star);
            }
        }
        if (inserted > 0) out.insert(at, insertions, inserted);
    }

    void resolveToken(const TokenScanner::Token& raw, const Token* previous, TokenList& out) {
        const TextRange range = raw.range();
        switch (raw.kind) {
        case RawToken::Kind::hexNumber:
        case RawToken::Kind::octalNumber: {
            const bool hex = raw.kind == RawToken::Kind::hexNumber;
            // The slice must hold digits alone; a prefix letter such as x would make the reading
            // fail.
            const auto value = readUnsigned(source_.slice(raw.lower, raw.upper), hex ? 16 : 8);
            if (!value)
                throw MathParserError(hex ? MathParserError::Kind::cannotParseHexNumber()
                                          : MathParserError::Kind::cannotParseOctalNumber(),
                                      range);
            // Values above 2^53 may be rounded, as a double cannot hold every 64-bit integer.
            out.push_back(TokenList::makeNumber(static_cast<double>(*value), range));
            return;
        }
        case RawToken::Kind::number:
            out.push_back(
                TokenList::makeNumber(readDecimalNumber(source_.slice(raw.lower, raw.upper)), range));
            return;
        case RawToken::Kind::fraction:
            // A fraction right after a number is added to it: "2½" becomes 2, a plus of zero
            // length, and 0.5. After anything else no plus is made, and implicit multiplication
            // may apply instead.
            if (previous != nullptr && previous->kind == Kind::number)
                out.push_back(TokenList::makeOperator(operators_.addFractionOperator(),
                                                      {raw.lower, raw.lower}, Text::plus));
            out.push_back(TokenList::makeNumber(character_class::fractionValue(source_.character(raw.lower))
                                                    .value_or(std::numeric_limits<double>::quiet_NaN()),
                                                range));
            return;
        case RawToken::Kind::localizedNumber:
            if (localized_ != nullptr) {
                if (const std::optional<double> value =
                        localized_->number(source_.slice(raw.lower, raw.upper))) {
                    out.push_back(TokenList::makeNumber(*value, range));
                    return;
                }
            }
            // Reached both when there is no locale and when the formatter cannot read the text.
            throw MathParserError(MathParserError::Kind::cannotParseLocalizedNumber(), range);
        case RawToken::Kind::exponent:
            resolveExponent(raw, out);
            return;
        case RawToken::Kind::variable:
            // Only the range is stored; the name is read from the source text when needed.
            out.push_back(TokenList::make(Kind::variable, range));
            return;
        case RawToken::Kind::operator_:
            out.push_back(TokenList::makeOperator(resolveOperator(raw, previous), range));
            return;
        case RawToken::Kind::identifier:
            out.push_back(TokenList::make(Kind::identifier, range));
            return;
        }
    }

    // "**", "(", the exponent resolved as an expression of its own, ")".
    void resolveExponent(const TokenScanner::Token& raw, TokenList& out) {
        const std::size_t lower = raw.lower;
        const std::size_t upper = raw.upper;
        // The brackets keep the exponent together whatever operators it contains: "2²" becomes 2,
        // the power operator, "(", 2, ")".
        out.push_back(TokenList::makeOperator(operators_.powerOperator(), {lower, lower}, Text::power));
        out.push_back(openingBracket(lower));
        const std::string plain = source_.plainSuperscripts(lower, upper);
        const SourceText inner(plain);
        // A separate list makes the exponent start with no previous token, so the minus in "x⁻¹"
        // is resolved as a prefix operator instead of following the inserted bracket or x.
        TokenList tokens;
        try {
            Resolution(inner, operators_, options_, localized_).run(tokens);
        } catch (const MathParserError& error) {
            // The exponent's positions count from its first superscript.
            throw MathParserError(error.kind(),
                                  {error.range().lowerBound + lower, error.range().upperBound + lower});
        }
        // Laid end to end from the exponent's start, each keeping its length.
        std::size_t at = lower;
        // Each token starts where the one before it ended, so gaps inside the exponent close up.
        // For "x⁻¹" the inner ranges 0..<1 and 1..<2 become 1..<2 and 2..<3. Inserted tokens have
        // length zero and do not move the position.
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            Token token = tokens[k];
            // Must be taken before the bounds are overwritten.
            const std::size_t length = token.upper - token.lower;
            token.lower = static_cast<std::uint32_t>(at);
            token.upper = static_cast<std::uint32_t>(at + length);
            // The range now points at superscripts in the outer text, so the token must be marked
            // to read as their plain form. Inserted tokens keep their fixed text.
            if (token.text == Text::source) token.text = Text::superscript;
            out.push_back(token);
            at += length;
        }
        // Being last in the list, this bracket is what the next token sees as previous, so "x²y"
        // can still get an implied multiplication.
        out.push_back(closingBracket(upper));
    }

    // Picks one operator among those sharing a spelling, judging by the previous resolved token
    // alone. In "1 - -3" the first minus follows a number and is binary; the second follows a
    // binary operator and is prefix.
    Operator* resolveOperator(const TokenScanner::Token& raw, const Token* previous) const {
        const OperatorTokenSet::Candidates* candidates =
            operators_.candidates(source_.slice(raw.lower, raw.upper));
        if (candidates == nullptr)
            throw MathParserError(MathParserError::Kind::unknownOperator(), raw.range());
        // A spelling with a single meaning is taken wherever it stands; whether it fits there is
        // not checked here.
        if (candidates->operators.size() == 1) return candidates->operators.front();
        Operator* chosen = nullptr;
        if (previous == nullptr) {
            chosen = candidates->firstPrefix;
        } else if (previous->isOperator()) {
            const Operator& before = *previous->op;
            // An operand is still awaited, as after "(" or a binary operator, so only a prefix
            // operator fits.
            if (before.arity() == Arity::binary || before.isPrefix())
                chosen = candidates->firstPrefix;
            else
                chosen =
                    candidates->firstPostfix != nullptr ? candidates->firstPostfix : candidates->firstBinary;
        } else {
            // After an operand the postfix form comes first, then the binary one. The prefix form
            // is the last resort, where the text may imply a multiplication before it.
            chosen = candidates->firstPostfix != nullptr  ? candidates->firstPostfix
                     : candidates->firstBinary != nullptr ? candidates->firstBinary
                                                          : candidates->firstPrefix;
        }
        // The spelling is known, but none of its operators has a form that fits this place.
        if (chosen == nullptr) throw MathParserError(MathParserError::Kind::ambiguousOperator(), raw.range());
        return chosen;
    }

    // Both references are only borrowed, so the source and the operator set must outlive the run.
    const SourceText& source_;
    const OperatorTokenSet& operators_;
    TokenResolverOptions options_;
    const DecimalNumberFormatter* localized_;
};

} // namespace

TokenResolver::TokenResolver(Tokenizer tokenizer, TokenResolverOptions options)
    : tokenizer_(std::move(tokenizer)), options_(options) {}

TokenResolver::TokenResolver(std::string string, std::shared_ptr<OperatorSet> operatorSet,
                             TokenResolverOptions options, std::optional<foundation::Locale> locale)
    : TokenResolver(Tokenizer(std::move(string), std::move(operatorSet), std::move(locale)), options) {}

ResolvedTokens TokenResolver::resolveTokens() const {
    return resolveTokens(tokenizer_.string(), *tokenizer_.operatorSet(), options_, tokenizer_.locale());
}

ResolvedTokens TokenResolver::resolveTokens(std::string_view text, const OperatorSet& operatorSet,
                                            TokenResolverOptions options,
                                            const std::optional<foundation::Locale>& locale) {
    ResolvedTokens resolved(text, operatorSet.operatorTokenSet());
    // Stays null without a locale, and localized numbers are then refused.
    const DecimalNumberFormatter* localized = locale ? &DecimalNumberFormatter::forLocale(*locale) : nullptr;
    // Most texts resolve to about one token a character at most; insertions may add a few.
    resolved.tokens().reserve(resolved.source().size() + 8);
    Resolution(resolved.source(), resolved.operators(), options, localized).run(resolved.tokens());
    return resolved;
}

std::vector<ResolvedToken> TokenResolver::resolve() const {
    const ResolvedTokens resolved = resolveTokens();
    std::vector<ResolvedToken> out;
    out.reserve(resolved.size());
    for (std::size_t k = 0; k < resolved.size(); ++k) {
        const Token token = resolved[k];
        // A placeholder, replaced in every case below.
        ResolvedToken::Kind kind = ResolvedToken::Kind::makeNumber(0);
        switch (token.kind) {
        case Kind::number:
            kind = ResolvedToken::Kind::makeNumber(token.number);
            break;
        case Kind::variable:
            kind = ResolvedToken::Kind::makeVariable(resolved.text(token));
            break;
        case Kind::identifier:
            kind = ResolvedToken::Kind::makeIdentifier(resolved.text(token));
            break;
        case Kind::operator_:
        case Kind::openBracket:
        case Kind::closeBracket:
            // The token shares ownership of its operator, so the results do not depend on the
            // compact list, which goes away on return.
            kind = ResolvedToken::Kind::makeOperator(token.op->shared_from_this());
            break;
        }
        out.emplace_back(std::move(kind), resolved.text(token), token.range());
    }
    return out;
}
