#pragma once
// A token as the resolver gives it: a number, a variable, an identifier (function name) or an
// operator, with the raw token's text (or an inserted token's fixed text) and range.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "packages/expression/Operator.hpp"
#include "packages/expression/TextRange.hpp"

class ResolvedToken {
  public:
    class Kind {
      public:
        struct Number {
            double value;
        };
        struct Variable {
            std::string name;
        };
        struct Identifier {
            std::string name;
        };
        struct OperatorToken {
            std::shared_ptr<Operator> op;
        };
        using Value = std::variant<Number, Variable, Identifier, OperatorToken>;

        static Kind makeNumber(double value) { return Kind(Number{value}); }
        static Kind makeVariable(std::string name) { return Kind(Variable{std::move(name)}); }
        static Kind makeIdentifier(std::string name) { return Kind(Identifier{std::move(name)}); }
        static Kind makeOperator(std::shared_ptr<Operator> op) { return Kind(OperatorToken{std::move(op)}); }

        const Value& value() const { return value_; }
        bool isNumber() const { return std::holds_alternative<Number>(value_); }
        bool isVariable() const { return std::holds_alternative<Variable>(value_); }
        bool isIdentifier() const { return std::holds_alternative<Identifier>(value_); }
        bool isOperator() const { return std::holds_alternative<OperatorToken>(value_); }

        std::optional<double> number() const;
        std::optional<std::string> variable() const;
        std::optional<std::string> identifier() const;
        // The operator, null for the other kinds.
        std::shared_ptr<Operator> resolvedOperator() const;
        // The built-in operator whose function name the operator carries, if any.
        std::optional<BuiltInOperator> builtInOperator() const;

      private:
        // Each case is built in place: moving a whole variant trips a false uninitialised-use warning.
        template <class Alternative>
        explicit Kind(Alternative value) : value_(std::in_place_type<Alternative>, std::move(value)) {}
        Value value_;
    };

    ResolvedToken(Kind kind, std::string string, TextRange range)
        : kind_(std::move(kind)), string_(std::move(string)), range_(range) {}

    const Kind& kind() const { return kind_; }
    // The raw token's text, or the fixed text of an inserted token ("*", "+", "**", "(", ")").
    const std::string& string() const { return string_; }
    // An inserted token has an empty range where it was inserted.
    const TextRange& range() const { return range_; }

  private:
    Kind kind_;
    std::string string_;
    TextRange range_;
};

std::ostream& operator<<(std::ostream& out, const ResolvedToken& token);
