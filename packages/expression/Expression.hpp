#pragma once
// A parsed calculator expression: a tree of numbers, variables and function applications (operators
// are function nodes named after their function). Nodes are shared; a node's parent link is weak.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "packages/expression/FunctionBinding.hpp"
#include "packages/expression/MathParserError.hpp"
#include "packages/expression/OperatorSet.hpp"
#include "packages/expression/TextRange.hpp"
#include "packages/expression/TokenResolverOptions.hpp"
#include "platform/foundation/Locale.hpp"

class Evaluator;
class ExpressionRewriter;
class Substitution;
using Substitutions = std::unordered_map<std::string, Substitution>;

class Expression : public std::enable_shared_from_this<Expression> {
  public:
    struct Number {
        double value;
    };
    struct Variable {
        std::string name;
    };
    struct Call {
        std::shared_ptr<const std::string> name;
        std::vector<std::shared_ptr<Expression>> arguments;
        // The standard function the name stands for, looked up once.
        FunctionBinding binding;
    };

    class Kind {
      public:
        enum class Case { number, variable, function };
        using Value = std::variant<Number, Variable, Call>;

        static Kind number(double value) { return Kind(Number{value}); }
        static Kind variable(std::string name) { return Kind(Variable{std::move(name)}); }
        static Kind function(std::string name, std::vector<std::shared_ptr<Expression>> arguments);
        // A function node whose name and standard function are known already (an operator's).
        static Kind function(std::shared_ptr<const std::string> name, FunctionBinding binding,
                             std::vector<std::shared_ptr<Expression>> arguments) {
            return Kind(Call{std::move(name), std::move(arguments), binding});
        }
        // The same function with other arguments.
        Kind withArguments(std::vector<std::shared_ptr<Expression>> arguments) const;

        const Value& value() const { return value_; }
        Case kindCase() const { return static_cast<Case>(value_.index()); }
        bool isNumber() const { return std::holds_alternative<Number>(value_); }
        bool isVariable() const { return std::holds_alternative<Variable>(value_); }
        bool isFunction() const { return std::holds_alternative<Call>(value_); }
        // The name of a function kind, none for the other two.
        std::optional<std::string> functionName() const;

        // The value of a number kind (0 otherwise).
        double numberValue() const;
        // The variable's or the function's name (empty for a number).
        const std::string& name() const;
        // A function's arguments (empty for the other kinds).
        const std::vector<std::shared_ptr<Expression>>& arguments() const;

      private:
        friend class Expression;
        // Each case is built in place: moving a whole variant trips a false uninitialised-use warning.
        template <class Alternative>
        explicit Kind(Alternative value) : value_(std::in_place_type<Alternative>, std::move(value)) {}
        Value value_;
    };

    // Deeper trees than this are refused by the parser (and by evaluation), so that neither
    // recursion can run out of stack.
    static constexpr std::size_t maximumDepth = 1000;

    // A node with no parent; a function node becomes the parent of each of its arguments.
    static std::shared_ptr<Expression> create(Kind kind, TextRange range);

    // The whole parse: tokenizer, resolver, grouper, expressionizer. A parse with the shared operator
    // set first puts that set into percent mode; a caller's own set is used as it is and the shared
    // set is left alone. Throws MathParserError.
    static std::shared_ptr<Expression>
    parse(const std::string& text,
          const std::shared_ptr<OperatorSet>& operatorSet = OperatorSet::defaultSet(),
          TokenResolverOptions options = TokenResolverOptions::defaultOptions(),
          std::optional<foundation::Locale> locale = std::nullopt);

    ~Expression();
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    const Kind& kind() const { return kind_; }
    const TextRange& range() const { return range_; }
    // The function node whose argument list holds this node; null for a root or once that node is gone.
    std::shared_ptr<Expression> parent() const { return parent_.lock(); }
    // Nodes on the longest path down from this one, this one included.
    std::size_t depth() const { return depth_; }

    // "1.0 + 2.0", "√4.0", "sin(1.0, 2.0)"; not meant to be parsed back.
    std::string description() const;

    // Structural: same kind case, numbers equal as doubles, names equal, arguments pairwise equal.
    bool operator==(const Expression& other) const;

    // As a substitution: the value with the evaluator, and the simplified form.
    double substitutionValue(const Evaluator& evaluator, const Substitutions& substitutions) const;
    double substitutionValue(const Evaluator& evaluator) const;
    Substitution simplified(const Evaluator& evaluator, const Substitutions& substitutions) const;
    Substitution simplified(const Evaluator& evaluator) const;

    // Folds every subtree that can be computed into a number. Never fails on an evaluation error;
    // never changes this tree.
    std::shared_ptr<Expression> simplify(const Substitutions& substitutions,
                                         const Evaluator& evaluator) const;
    // What the rewriter gives for this expression.
    std::shared_ptr<Expression> rewrite(const Substitutions& substitutions,
                                        const ExpressionRewriter& rewriter, const Evaluator& evaluator) const;

    // A copy of this tree with new nodes throughout (fresh parent links).
    std::shared_ptr<Expression> deepCopy() const;

  private:
    struct Token {};

  public:
    Expression(Token, Kind kind, TextRange range);

  private:
    Kind kind_;
    TextRange range_;
    std::weak_ptr<Expression> parent_;
    std::size_t depth_ = 1;
};

using ExpressionPtr = std::shared_ptr<Expression>;
