/*
 * Reads a resolved token's variant by case and prints it. Each accessor asks std::get_if for its
 * own alternative and answers empty or null for the others, so callers can probe a kind without
 * checking it first.
 */
#include "packages/expression/ResolvedToken.hpp"

#include "packages/expression/Overloaded.hpp"

std::optional<double> ResolvedToken::Kind::number() const {
    const auto* number = std::get_if<Number>(&value_);
    return number != nullptr ? std::optional(number->value) : std::nullopt;
}

std::optional<std::string> ResolvedToken::Kind::variable() const {
    const auto* variable = std::get_if<Variable>(&value_);
    return variable != nullptr ? std::optional(variable->name) : std::nullopt;
}

std::optional<std::string> ResolvedToken::Kind::identifier() const {
    const auto* identifier = std::get_if<Identifier>(&value_);
    return identifier != nullptr ? std::optional(identifier->name) : std::nullopt;
}

// The returned pointer shares ownership with the token, so the operator outlives it if need be.
std::shared_ptr<Operator> ResolvedToken::Kind::resolvedOperator() const {
    const auto* token = std::get_if<OperatorToken>(&value_);
    return token != nullptr ? token->op : nullptr;
}

std::optional<BuiltInOperator> ResolvedToken::Kind::builtInOperator() const {
    const auto* token = std::get_if<OperatorToken>(&value_);
    if (token == nullptr) return std::nullopt;
    // Reads through `op`, so an operator token must hold a non-null operator.
    return builtin_operator::fromRawValue(token->op->function());
}

std::ostream& operator<<(std::ostream& out, const ResolvedToken& token) {
    // The visit needs a lambda for each alternative: adding a kind to the variant without one here
    // fails to compile.
    std::visit(
        Overloaded{
            [&out](const ResolvedToken::Kind::Number& number) { out << "number " << number.value; },
            [&out](const ResolvedToken::Kind::Variable& variable) { out << "variable " << variable.name; },
            [&out](const ResolvedToken::Kind::Identifier& identifier) {
                out << "identifier " << identifier.name;
            },
            [&out](const ResolvedToken::Kind::OperatorToken& op) { out << "operator " << op.op->function(); },
        },
        token.kind().value());
    return out << " \"" << token.string() << "\" " << token.range();
}
