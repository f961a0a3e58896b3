#pragma once
// The operators of the expression engine: the 33 built-in ones and the operator record that the
// set, the tokens, the tree builders and the errors share.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "packages/expression/FunctionBinding.hpp"

namespace builtin_operator {

enum class BuiltInOperator {
    logicalOr,
    logicalAnd,
    logicalNot,
    logicalEqual,
    logicalNotEqual,
    logicalLessThan,
    logicalGreaterThan,
    logicalLessThanOrEqual,
    logicalGreaterThanOrEqual,
    bitwiseOr,
    bitwiseXor,
    bitwiseAnd,
    leftShift,
    rightShift,
    minus,
    add,
    divide,
    multiply,
    implicitMultiply,
    modulo,
    bitwiseNot,
    factorial,
    doubleFactorial,
    degree,
    percent,
    power,
    parenthesisOpen,
    parenthesisClose,
    comma,
    unaryMinus,
    unaryPlus,
    squareRoot,
    cubeRoot,
};

// Every case in declaration order.
const std::vector<BuiltInOperator>& allCases();
// The operator's function name ("add", "l_or", "open_paren"...).
std::string_view rawValue(BuiltInOperator op);
// The case whose function name is `rawValue`, none for any other text.
std::optional<BuiltInOperator> fromRawValue(std::string_view rawValue);

} // namespace builtin_operator

using builtin_operator::BuiltInOperator;

class OperatorSet;

// Shared by reference (std::shared_ptr): the set, the tokens and the errors hold the same object.
// Equality looks at function, arity and associativity only.
class Operator : public std::enable_shared_from_this<Operator> {
  public:
    enum class Arity { unary = 0, binary = 1 };
    enum class Associativity { left = 0, right = 1 };
    // What the grouper and the tree builder read from the function name.
    enum class Role : std::uint8_t { plain, openBracket, closeBracket, comma, positive };

    Operator(std::string function, Arity arity, Associativity associativity, std::set<std::string> tokens);
    explicit Operator(BuiltInOperator builtInOperator);

    static std::shared_ptr<Operator> make(std::string function, Arity arity, Associativity associativity,
                                          std::set<std::string> tokens) {
        return std::make_shared<Operator>(std::move(function), arity, associativity, std::move(tokens));
    }
    static std::shared_ptr<Operator> make(BuiltInOperator builtInOperator) {
        return std::make_shared<Operator>(builtInOperator);
    }

    const std::string& function() const { return *function_; }
    // The function name, shared with the nodes built from this operator.
    const std::shared_ptr<const std::string>& sharedFunction() const { return function_; }
    Arity arity() const { return arity_; }
    Associativity associativity() const { return associativity_; }
    const std::set<std::string>& tokens() const { return tokens_; }
    std::optional<int> precedence() const { return precedence_; }
    Role role() const { return role_; }
    // The standard function the function name stands for.
    const FunctionBinding& binding() const { return binding_; }

    bool isPrefix() const { return arity_ == Arity::unary && associativity_ == Associativity::right; }
    bool isPostfix() const { return arity_ == Arity::unary && associativity_ == Associativity::left; }

    // "{[+, ...] -> add(), Binary Left, precedence: 6}".
    std::string description() const;

    bool operator==(const Operator& other) const {
        return arity_ == other.arity_ && associativity_ == other.associativity_ &&
               *function_ == *other.function_;
    }

    // The power operator's associativity. The platform evaluator reads "2 ** 3 ** 2" as 64, so left.
    static constexpr Associativity defaultPowerAssociativity() { return Associativity::left; }

  private:
    friend class OperatorSet;

    std::shared_ptr<const std::string> function_;
    Arity arity_;
    Associativity associativity_;
    std::set<std::string> tokens_;
    std::optional<int> precedence_;
    Role role_;
    FunctionBinding binding_;
};
