#pragma once
// The grouper's output: numbers, variables and operators, with bracketed groups and function calls
// (their arguments grouped) as subtrees.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "packages/expression/Operator.hpp"
#include "packages/expression/TextRange.hpp"

class GroupedToken {
  public:
    class Kind {
      public:
        enum class Case { number, variable, operator_, function, group };

        struct Number {
            double value;
        };
        struct Variable {
            std::string name;
        };
        struct OperatorItem {
            std::shared_ptr<Operator> op;
        };
        struct Call {
            std::string name;
            std::vector<GroupedToken> arguments;
        };
        struct Group {
            std::vector<GroupedToken> items; // never empty
        };
        using Value = std::variant<Number, Variable, OperatorItem, Call, Group>;

        static Kind number(double value) { return Kind(Number{value}); }
        static Kind variable(std::string name) { return Kind(Variable{std::move(name)}); }
        static Kind makeOperator(std::shared_ptr<Operator> op) { return Kind(OperatorItem{std::move(op)}); }
        static Kind function(std::string name, std::vector<GroupedToken> arguments) {
            return Kind(Call{std::move(name), std::move(arguments)});
        }
        static Kind group(std::vector<GroupedToken> items) { return Kind(Group{std::move(items)}); }

        const Value& value() const { return value_; }
        Case kindCase() const { return static_cast<Case>(value_.index()); }
        // The number's value (0 for the other kinds).
        double numberValue() const;
        // The variable's or the function's name (empty for the other kinds).
        const std::string& name() const;
        // The operator (null for the other kinds).
        const std::shared_ptr<Operator>& resolvedOperator() const;
        // A function's arguments or a group's items (empty for the other kinds).
        const std::vector<GroupedToken>& items() const;

      private:
        // Each case is built in place: moving a whole variant trips a false uninitialised-use warning.
        template <class Alternative>
        explicit Kind(Alternative value) : value_(std::in_place_type<Alternative>, std::move(value)) {}
        Value value_;
    };

    GroupedToken(Kind kind, TextRange range) : kind_(std::move(kind)), range_(range) {}

    const Kind& kind() const { return kind_; }
    const TextRange& range() const { return range_; }

  private:
    Kind kind_;
    TextRange range_;
};
