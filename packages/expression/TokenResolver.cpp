#include "packages/expression/TokenResolver.hpp"

#include <cmath>
#include <limits>

namespace {

using Arity = Operator::Arity;
using Associativity = Operator::Associativity;

// Bracket operators made afresh for every insertion; equal to the set's brackets.
ResolvedToken openingBracket(std::size_t at) {
    return ResolvedToken(ResolvedToken::Kind::makeOperator(
                             Operator::make("open_paren", Arity::unary, Associativity::right, {"("})),
                         "(", {at, at});
}
ResolvedToken closingBracket(std::size_t at) {
    return ResolvedToken(ResolvedToken::Kind::makeOperator(
                             Operator::make("close_paren", Arity::unary, Associativity::left, {")"})),
                         ")", {at, at});
}

// Reads radix digits as an unsigned 64-bit integer; none when they do not fit (or are no digits).
std::optional<std::uint64_t> readUnsigned(const std::string& digits, unsigned radix) {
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
        if (digit >= radix) return std::nullopt;
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / radix) return std::nullopt;
        value = value * radix + digit;
    }
    return value;
}

bool endsOperand(const ResolvedToken& token) {
    const auto& kind = token.kind();
    if (kind.isNumber() || kind.isVariable()) return true;
    return kind.isOperator() && kind.resolvedOperator()->isPostfix();
}

bool beginsOperand(const ResolvedToken& token) {
    const auto& kind = token.kind();
    if (kind.isNumber() || kind.isVariable() || kind.isIdentifier()) return true;
    return kind.isOperator() && kind.resolvedOperator()->isPrefix();
}

} // namespace

std::ostream& operator<<(std::ostream& out, const ResolvedToken& token) {
    const auto& kind = token.kind();
    if (kind.isNumber())
        out << "number " << *kind.number();
    else if (kind.isVariable())
        out << "variable " << *kind.variable();
    else if (kind.isIdentifier())
        out << "identifier " << *kind.identifier();
    else
        out << "operator " << kind.resolvedOperator()->function();
    return out << " \"" << token.string() << "\" " << token.range();
}

TokenResolver::TokenResolver(Tokenizer tokenizer, TokenResolverOptions options)
    : tokenizer_(std::move(tokenizer)), options_(options) {
    if (tokenizer_.locale()) numberFormatters_.emplace_back(*tokenizer_.locale());
}

TokenResolver::TokenResolver(std::string string, std::shared_ptr<OperatorSet> operatorSet,
                             TokenResolverOptions options, std::optional<foundation::Locale> locale)
    : TokenResolver(Tokenizer(std::move(string), std::move(operatorSet), std::move(locale)), options) {}

std::vector<ResolvedToken> TokenResolver::resolve() const {
    const std::vector<RawToken> rawTokens = tokenizer_.tokenize();
    std::vector<ResolvedToken> output;
    for (const RawToken& raw : rawTokens) {
        const ResolvedToken* previous = output.empty() ? nullptr : &output.back();
        std::vector<ResolvedToken> resolved = resolveToken(raw, previous);
        std::vector<ResolvedToken> insertions;
        if (options_.contains(TokenResolverOptions::allowArgumentlessFunctions()))
            insertions = argumentlessFunctionTokens(resolved.front(), previous);
        if (options_.contains(TokenResolverOptions::allowImplicitMultiplication())) {
            const ResolvedToken* before = insertions.empty() ? previous : &insertions.back();
            std::vector<ResolvedToken> multiplication =
                implicitMultiplicationTokens(resolved.front(), before);
            insertions.insert(insertions.end(), multiplication.begin(), multiplication.end());
        }
        output.insert(output.end(), insertions.begin(), insertions.end());
        output.insert(output.end(), resolved.begin(), resolved.end());
    }
    if (options_.contains(TokenResolverOptions::allowArgumentlessFunctions()) && !output.empty() &&
        output.back().kind().isIdentifier()) {
        const std::size_t at = output.back().range().upperBound;
        output.push_back(openingBracket(at));
        output.push_back(closingBracket(at));
    }
    return output;
}

std::vector<ResolvedToken> TokenResolver::resolveToken(const RawToken& raw,
                                                       const ResolvedToken* previous) const {
    using K = ResolvedToken::Kind;
    switch (raw.kind()) {
    case RawToken::Kind::hexNumber:
    case RawToken::Kind::octalNumber: {
        const bool hex = raw.kind() == RawToken::Kind::hexNumber;
        const auto value = readUnsigned(raw.string(), hex ? 16 : 8);
        if (!value)
            throw MathParserError(hex ? MathParserError::Kind::cannotParseHexNumber()
                                      : MathParserError::Kind::cannotParseOctalNumber(),
                                  raw.range());
        return {ResolvedToken(K::makeNumber(static_cast<double>(*value)), raw.string(), raw.range())};
    }
    case RawToken::Kind::number:
        return {ResolvedToken(K::makeNumber(readDecimalNumber(raw.string())), raw.string(), raw.range())};
    case RawToken::Kind::fraction: {
        std::vector<ResolvedToken> out;
        if (previous && previous->kind().isNumber()) {
            const std::size_t at = raw.range().lowerBound;
            out.emplace_back(K::makeOperator(tokenizer_.operatorSet()->addFractionOperator()), "+",
                             TextRange{at, at});
        }
        out.emplace_back(
            K::makeNumber(fractionValue(raw.string()).value_or(std::numeric_limits<double>::quiet_NaN())),
            raw.string(), raw.range());
        return out;
    }
    case RawToken::Kind::localizedNumber:
        for (const DecimalNumberFormatter& formatter : numberFormatters_) {
            if (auto value = formatter.number(raw.string()))
                return {ResolvedToken(K::makeNumber(*value), raw.string(), raw.range())};
        }
        throw MathParserError(MathParserError::Kind::cannotParseLocalizedNumber(), raw.range());
    case RawToken::Kind::exponent:
        return resolveExponent(raw);
    case RawToken::Kind::variable:
        return {ResolvedToken(K::makeVariable(raw.string()), raw.string(), raw.range())};
    case RawToken::Kind::operator_:
        return {ResolvedToken(K::makeOperator(resolveOperator(raw, previous)), raw.string(), raw.range())};
    case RawToken::Kind::identifier:
        return {ResolvedToken(K::makeIdentifier(raw.string()), raw.string(), raw.range())};
    }
    throw MathParserError(MathParserError::Kind::invalidFormat(), raw.range());
}

std::vector<ResolvedToken> TokenResolver::resolveExponent(const RawToken& raw) const {
    const std::size_t lower = raw.range().lowerBound;
    const std::size_t upper = raw.range().upperBound;
    std::vector<ResolvedToken> out;
    out.emplace_back(ResolvedToken::Kind::makeOperator(tokenizer_.operatorSet()->powerOperator()), "**",
                     TextRange{lower, lower});
    out.push_back(openingBracket(lower));
    std::vector<ResolvedToken> inner;
    try {
        inner =
            TokenResolver(Tokenizer(raw.string(), tokenizer_.operatorSet(), tokenizer_.locale()), options_)
                .resolve();
    } catch (const MathParserError& error) {
        // The exponent's positions count from its first superscript.
        throw MathParserError(error.kind(),
                              {error.range().lowerBound + lower, error.range().upperBound + lower});
    }
    std::size_t at = lower;
    for (const ResolvedToken& token : inner) {
        const std::size_t length = token.range().length();
        out.emplace_back(token.kind(), token.string(), TextRange{at, at + length});
        at += length;
    }
    out.push_back(closingBracket(upper));
    return out;
}

std::shared_ptr<Operator> TokenResolver::resolveOperator(const RawToken& raw,
                                                         const ResolvedToken* previous) const {
    const auto candidates = tokenizer_.operatorSet()->operatorForToken(raw.string());
    if (candidates.size() == 1) return candidates.front();
    if (candidates.empty()) throw MathParserError(MathParserError::Kind::unknownOperator(), raw.range());

    auto first = [&](auto predicate) -> std::shared_ptr<Operator> {
        for (const auto& op : candidates)
            if (predicate(*op)) return op;
        return nullptr;
    };
    auto prefix = [&] { return first([](const Operator& op) { return op.isPrefix(); }); };
    auto postfix = [&] { return first([](const Operator& op) { return op.isPostfix(); }); };
    auto binary = [&] { return first([](const Operator& op) { return op.arity() == Arity::binary; }); };

    std::shared_ptr<Operator> chosen;
    if (!previous) {
        chosen = prefix();
    } else if (previous->kind().isOperator()) {
        const auto& before = *previous->kind().resolvedOperator();
        if (before.arity() == Arity::binary || before.isPrefix())
            chosen = prefix();
        else if (!(chosen = postfix()))
            chosen = binary();
    } else if (!(chosen = postfix()) && !(chosen = binary())) {
        chosen = prefix();
    }
    if (!chosen) throw MathParserError(MathParserError::Kind::ambiguousOperator(), raw.range());
    return chosen;
}

std::vector<ResolvedToken> TokenResolver::implicitMultiplicationTokens(const ResolvedToken& next,
                                                                       const ResolvedToken* previous) const {
    if (!previous || !endsOperand(*previous) || !beginsOperand(next)) return {};
    const auto& set = *tokenizer_.operatorSet();
    const auto& op = options_.contains(TokenResolverOptions::useHighPrecedenceImplicitMultiplication())
                         ? set.implicitMultiplyOperator()
                         : set.multiplyOperator();
    const std::size_t at = next.range().lowerBound;
    return {ResolvedToken(ResolvedToken::Kind::makeOperator(op), "*", {at, at})};
}

std::vector<ResolvedToken> TokenResolver::argumentlessFunctionTokens(const ResolvedToken& next,
                                                                     const ResolvedToken* previous) const {
    if (!previous || !previous->kind().isIdentifier()) return {};
    if (next.kind().isOperator() && next.kind().resolvedOperator()->function() == "open_paren") return {};
    const std::size_t at = previous->range().upperBound;
    return {openingBracket(at), closingBracket(at)};
}
