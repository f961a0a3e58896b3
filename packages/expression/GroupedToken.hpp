#pragma once
// The grouper's output: numbers, variables and operators, with bracketed groups and function calls
// (their arguments grouped) as subtrees.
#include <memory>
#include <string>
#include <vector>

#include "packages/expression/Operator.hpp"
#include "packages/expression/TextRange.hpp"

class GroupedToken {
  public:
    class Kind {
      public:
        enum class Case { number, variable, operator_, function, group };

        static Kind number(double value);
        static Kind variable(std::string name);
        static Kind makeOperator(std::shared_ptr<Operator> op);
        static Kind function(std::string name, std::vector<GroupedToken> arguments);
        // Never empty.
        static Kind group(std::vector<GroupedToken> items);

        Case kindCase() const { return case_; }
        double numberValue() const { return value_; }
        // The variable's or the function's name.
        const std::string& name() const { return name_; }
        const std::shared_ptr<Operator>& resolvedOperator() const { return operator_; }
        // A function's arguments or a group's items.
        const std::vector<GroupedToken>& items() const { return items_; }

      private:
        friend class GroupedToken;
        Case case_ = Case::number;
        double value_ = 0;
        std::string name_;
        std::shared_ptr<Operator> operator_;
        std::vector<GroupedToken> items_;
    };

    GroupedToken(Kind kind, TextRange range) : kind_(std::move(kind)), range_(range) {}

    const Kind& kind() const { return kind_; }
    const TextRange& range() const { return range_; }

  private:
    Kind kind_;
    TextRange range_;
};
