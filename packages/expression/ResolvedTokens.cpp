/*
 * Recovers a compact token's text, either from a fixed string or from its character range in the
 * source.
 */
#include "packages/expression/ResolvedTokens.hpp"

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
    // A variable's range still includes its "$" or quotes, so the name is extracted; other source
    // tokens are sliced as typed.
    if (token.kind == Kind::variable) return source_.variableName(token.lower, token.upper);
    return std::string(source_.slice(token.lower, token.upper));
}
