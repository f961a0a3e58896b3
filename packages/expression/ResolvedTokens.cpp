#include "packages/expression/ResolvedTokens.hpp"


ResolvedTokens::Token ResolvedTokens::makeNumber(double value, TextRange range, Text text) {
    Token token = make(Kind::number, range, text);
    token.number = value;
    return token;
}

ResolvedTokens::Token ResolvedTokens::makeOperator(Operator* op, TextRange range, Text text) {
    Token token = make(Kind::operator_, range, text);
    token.op = op;
    return token;
}

ResolvedTokens::Token ResolvedTokens::make(Kind kind, TextRange range, Text text) {
    Token token;
    token.op = nullptr;
    token.lower = static_cast<std::uint32_t>(range.lowerBound);
    token.upper = static_cast<std::uint32_t>(range.upperBound);
    token.partner = 0;
    token.kind = kind;
    token.text = text;
    return token;
}

ResolvedTokens::ResolvedTokens(std::string_view text, std::shared_ptr<const OperatorTokenSet> operators)
    : source_(text), operators_(std::move(operators)) {}

std::string ResolvedTokens::text(const Token& token) const {
    switch (token.text) {
    case Text::star:
        return "*";
    case Text::plus:
        return "+";
    case Text::power:
        return "**";
    case Text::open:
        return "(";
    case Text::close:
        return ")";
    case Text::superscript:
        return source_.plainSuperscripts(token.lower, token.upper);
    case Text::source:
        break;
    }
    if (token.kind == Kind::variable) return source_.variableName(token.lower, token.upper);
    return std::string(source_.slice(token.lower, token.upper));
}
