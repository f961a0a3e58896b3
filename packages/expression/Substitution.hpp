#pragma once
// Values that stand for variables during one evaluation: a double, a 64-bit whole number, a text
// holding an expression, or an expression tree.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>

class Evaluator;
class Expression;
class Substitution;
using Substitutions = std::unordered_map<std::string, Substitution>;

class Substitution {
  public:
    enum class Case { number, integer, string, expression };

    Substitution(double value) : value_(value) {}                         // NOLINT: implicit on purpose
    Substitution(int value) : value_(static_cast<std::int64_t>(value)) {} // NOLINT
    Substitution(std::int64_t value) : value_(value) {}                   // NOLINT
    Substitution(std::string text) : value_(std::move(text)) {}           // NOLINT
    Substitution(const char* text) : value_(std::string(text)) {}         // NOLINT
    Substitution(std::shared_ptr<Expression> expression);                 // NOLINT

    Case substitutionCase() const { return static_cast<Case>(value_.index()); }
    bool isNumber() const { return value_.index() == 0; }
    bool isString() const { return value_.index() == 2; }
    bool isExpression() const { return value_.index() == 3; }
    double number() const { return std::get<0>(value_); }
    std::int64_t integer() const { return std::get<1>(value_); }
    const std::string& string() const { return std::get<2>(value_); }
    const std::shared_ptr<Expression>& expression() const { return std::get<3>(value_); }

    // The value the substitution stands for. Throws MathParserError (a text's parse or evaluation
    // error, an expression's evaluation error).
    double substitutionValue(const Evaluator& evaluator, const Substitutions& substitutions) const;
    double substitutionValue(const Evaluator& evaluator) const;

    // A double for numbers and texts that read as one; else the parsed text simplified; a text that
    // does not parse stays itself.
    Substitution simplified(const Evaluator& evaluator, const Substitutions& substitutions) const;
    Substitution simplified(const Evaluator& evaluator) const;

  private:
    std::variant<double, std::int64_t, std::string, std::shared_ptr<Expression>> value_;
};
