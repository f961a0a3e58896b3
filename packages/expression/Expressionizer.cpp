#include "packages/expression/Expressionizer.hpp"

#include <variant>
#include <vector>

#include "packages/expression/MathParserError.hpp"
#include "platform/foundation/Fatal.hpp"

namespace {

// Tokens are borrowed from the grouped tree, which outlives the build.
using Entry = std::variant<const GroupedToken*, std::shared_ptr<Expression>>;

[[noreturn]] void fail(MathParserError::Kind kind, TextRange range) {
    throw MathParserError(std::move(kind), range);
}

TextRange rangeOf(const Entry& entry) {
    if (const auto* token = std::get_if<const GroupedToken*>(&entry)) return (*token)->range();
    return std::get<std::shared_ptr<Expression>>(entry)->range();
}

const std::shared_ptr<Operator>* operatorOf(const Entry& entry) {
    const auto* token = std::get_if<const GroupedToken*>(&entry);
    if (token == nullptr || (*token)->kind().kindCase() != GroupedToken::Kind::Case::operator_)
        return nullptr;
    return &(*token)->kind().resolvedOperator();
}

class Builder {
  public:
    std::shared_ptr<Expression> expressionize(const GroupedToken& token) {
        const GroupedToken::Kind& kind = token.kind();
        switch (kind.kindCase()) {
        case GroupedToken::Kind::Case::number:
            return Expression::create(Expression::Kind::number(kind.numberValue()), token.range());
        case GroupedToken::Kind::Case::variable:
            return Expression::create(Expression::Kind::variable(kind.name()), token.range());
        case GroupedToken::Kind::Case::function: {
            std::vector<std::shared_ptr<Expression>> arguments;
            arguments.reserve(kind.items().size());
            for (const GroupedToken& argument : kind.items())
                arguments.push_back(expressionize(argument));
            return node(Expression::Kind::function(kind.name(), std::move(arguments)), token.range());
        }
        case GroupedToken::Kind::Case::group: {
            std::vector<Entry> entries;
            entries.reserve(kind.items().size());
            for (const GroupedToken& item : kind.items())
                entries.emplace_back(&item);
            return list(std::move(entries));
        }
        case GroupedToken::Kind::Case::operator_:
            break;
        }
        std::vector<Entry> entries;
        entries.emplace_back(&token);
        return list(std::move(entries));
    }

  private:
    // Operators applied within operand lookups (chains of prefix or postfix operators) nest; the
    // nesting is bounded like the tree's depth.
    class RecursionScope {
      public:
        RecursionScope(std::size_t& depth, TextRange at) : depth_(depth) {
            if (depth_ >= Expression::maximumDepth) fail(MathParserError::Kind::invalidFormat(), at);
            ++depth_;
        }
        ~RecursionScope() { --depth_; }
        RecursionScope(const RecursionScope&) = delete;
        RecursionScope& operator=(const RecursionScope&) = delete;

      private:
        std::size_t& depth_;
    };

    std::shared_ptr<Expression> node(Expression::Kind kind, TextRange range) {
        std::shared_ptr<Expression> made = Expression::create(std::move(kind), range);
        if (made->depth() > Expression::maximumDepth) fail(MathParserError::Kind::invalidFormat(), range);
        return made;
    }

    std::shared_ptr<Expression> list(std::vector<Entry> entries) {
        if (entries.empty()) foundation::fatalError("Implementation flaw");
        for (;;) {
            if (entries.size() == 1) {
                if (auto* expression = std::get_if<std::shared_ptr<Expression>>(&entries.front()))
                    return *expression;
                if (operatorOf(entries.front()) == nullptr)
                    return expressionize(*std::get<const GroupedToken*>(entries.front()));
            }
            std::optional<int> highest;
            std::size_t chosen = 0;
            bool leftToRight = true;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const std::shared_ptr<Operator>* op = operatorOf(entries[i]);
                if (op == nullptr) continue;
                const std::optional<int> precedence = (*op)->precedence();
                if (!precedence) foundation::fatalError("Operator with unknown precedence");
                if (!highest || *precedence > *highest) {
                    highest = precedence;
                    chosen = i;
                    leftToRight = (*op)->associativity() == Operator::Associativity::left;
                } else if (*precedence == *highest && !leftToRight) {
                    chosen = i;
                }
            }
            if (!highest) fail(MathParserError::Kind::invalidFormat(), rangeOf(entries.front()));
            apply(entries, chosen);
        }
    }

    void apply(std::vector<Entry>& entries, std::size_t k) {
        const std::shared_ptr<Operator> op = *operatorOf(entries[k]);
        if (op->arity() == Operator::Arity::binary) {
            applyBinary(entries, k, op);
        } else if (op->associativity() == Operator::Associativity::right) {
            applyPrefix(entries, k, op);
        } else {
            applyPostfix(entries, k, op);
        }
    }

    // Makes the entry at `index` an expression and returns where it now stands: a prefix operator to
    // the right (or a postfix operator to the left) is applied there first.
    std::size_t operandAt(std::vector<Entry>& entries, std::size_t index, bool right) {
        if (std::holds_alternative<std::shared_ptr<Expression>>(entries[index])) return index;
        if (const std::shared_ptr<Operator>* op = operatorOf(entries[index])) {
            const std::shared_ptr<Operator> held = *op;
            if (right && held->isPrefix()) return applyPrefix(entries, index, held);
            if (!right && held->isPostfix()) return applyPostfix(entries, index, held);
        }
        const GroupedToken* token = std::get<const GroupedToken*>(entries[index]);
        entries[index] = expressionize(*token);
        return index;
    }

    static const std::shared_ptr<Expression>& expressionAt(const std::vector<Entry>& entries,
                                                           std::size_t index) {
        return std::get<std::shared_ptr<Expression>>(entries[index]);
    }

    void applyBinary(std::vector<Entry>& entries, std::size_t k, const std::shared_ptr<Operator>& op) {
        const TextRange at = rangeOf(entries[k]);
        if (k == 0) fail(MathParserError::Kind::missingLeftOperand(op), at);
        if (k == entries.size() - 1) fail(MathParserError::Kind::missingRightOperand(op), at);
        RecursionScope scope(depth_, at);
        operandAt(entries, k + 1, true);
        const std::size_t left = operandAt(entries, k - 1, false);
        std::shared_ptr<Expression> lhs = expressionAt(entries, left);
        std::shared_ptr<Expression> rhs = expressionAt(entries, left + 2);
        const TextRange range{lhs->range().lowerBound, rhs->range().upperBound};
        entries[left] =
            node(Expression::Kind::function(op->function(), {std::move(lhs), std::move(rhs)}), range);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(left) + 1,
                      entries.begin() + static_cast<std::ptrdiff_t>(left) + 3);
    }

    std::size_t applyPrefix(std::vector<Entry>& entries, std::size_t k, const std::shared_ptr<Operator>& op) {
        const TextRange at = rangeOf(entries[k]);
        if (k == entries.size() - 1) fail(MathParserError::Kind::missingRightOperand(op), at);
        RecursionScope scope(depth_, at);
        operandAt(entries, k + 1, true);
        std::shared_ptr<Expression> operand = expressionAt(entries, k + 1);
        if (op->function() == "positive") {
            entries[k] = std::move(operand);
        } else {
            const TextRange range{at.lowerBound, operand->range().upperBound};
            entries[k] = node(Expression::Kind::function(op->function(), {std::move(operand)}), range);
        }
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        return k;
    }

    std::size_t applyPostfix(std::vector<Entry>& entries, std::size_t k,
                             const std::shared_ptr<Operator>& op) {
        const TextRange at = rangeOf(entries[k]);
        if (k == 0) fail(MathParserError::Kind::missingLeftOperand(op), at);
        RecursionScope scope(depth_, at);
        const std::size_t index = operandAt(entries, k - 1, false);
        std::shared_ptr<Expression> operand = expressionAt(entries, index);
        const TextRange range{operand->range().lowerBound, at.upperBound};
        entries[index] = node(Expression::Kind::function(op->function(), {std::move(operand)}), range);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index) + 1);
        return index;
    }

    std::size_t depth_ = 0;
};

} // namespace

std::shared_ptr<Expression> Expressionizer::expression() const {
    const GroupedToken root = grouper_.group();
    Builder builder;
    return builder.expressionize(root);
}
