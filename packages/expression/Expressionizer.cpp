#include "packages/expression/Expressionizer.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "packages/expression/MathParserError.hpp"
#include "platform/foundation/Fatal.hpp"

namespace {

using Token = ResolvedTokens::Token;
using TokenKind = ResolvedTokens::Kind;
using Role = Operator::Role;

[[noreturn]] void fail(MathParserError::Kind kind, TextRange range) { throw MathParserError(std::move(kind), range); }

// An item that is an operator (an opening bracket starts a group instead).
bool isOperatorItem(const Token& token) {
    return token.kind == TokenKind::operator_ && token.op->role() != Role::openBracket;
}

// Builds the tree. A list of items is reduced as the grouping rules say: the operator of the highest
// precedence first, left to right among left-associative ones and right to left among
// right-associative ones (the first operator found at the level decides), each applied by its own
// arity and associativity. The list is linked, and the operators are sorted by precedence once, so a
// reduction takes linear time after the sort.
class TreeBuilder {
  public:
    explicit TreeBuilder(const ResolvedTokens& tokens) : tokens_(tokens) {}

    std::shared_ptr<Expression> root() { return list(0, tokens_.size()); }

  private:
    static constexpr std::uint32_t none = UINT32_MAX;
    static constexpr std::uint32_t removed = UINT32_MAX - 1;
    static constexpr std::uint32_t isNode = 0x80000000U;

    // An entry of a list: a token (the start of an item) or an expression already built.
    struct Entry {
        std::uint32_t item; // token index, or node index | isNode
        std::uint32_t prev;
        std::uint32_t next;
    };
    struct List {
        std::uint32_t head;
        std::uint32_t tail;
    };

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

    // The items from `begin` up to `end` (of the root, a bracketed group or an argument).
    std::shared_ptr<Expression> list(std::size_t begin, std::size_t end) {
        if (tokens_.itemEnd(begin) == end) return item(tokens_.simplified(begin));
        const auto base = static_cast<std::uint32_t>(entries_.size());
        for (std::size_t at = begin; at < end; at = tokens_.itemEnd(at))
            entries_.push_back(Entry{static_cast<std::uint32_t>(tokens_.simplified(at)), 0, 0});
        return reduce(base);
    }

    std::shared_ptr<Expression> item(std::size_t at) {
        const Token& token = tokens_[at];
        switch (token.kind) {
        case TokenKind::number:
            return Expression::create(Expression::Kind::number(token.number), token.range());
        case TokenKind::variable:
            return Expression::create(Expression::Kind::variable(tokens_.text(token)), token.range());
        case TokenKind::identifier:
            return call(at);
        case TokenKind::operator_:
            break;
        }
        if (token.isOperator(Role::openBracket)) return list(at + 1, token.partner);
        // An operator alone: a list of one, which fails for want of an operand.
        const auto base = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back(Entry{static_cast<std::uint32_t>(at), 0, 0});
        return reduce(base);
    }

    std::shared_ptr<Expression> call(std::size_t at) {
        const Token& identifier = tokens_[at];
        const std::size_t close = identifier.partner;
        std::vector<std::shared_ptr<Expression>> arguments;
        for (std::size_t begin = at + 2; begin < close;) {
            std::size_t end = begin;
            while (end < close && !tokens_[end].isOperator(Role::comma))
                end = tokens_.itemEnd(end);
            arguments.push_back(list(begin, end));
            begin = end < close ? end + 1 : end;
        }
        return node(Expression::Kind::function(tokens_.text(identifier), std::move(arguments)),
                    tokens_.itemRange(at));
    }

    // A function node, refused when it would make the tree too deep.
    static std::shared_ptr<Expression> node(Expression::Kind kind, TextRange range) {
        std::size_t depth = 1;
        for (const std::shared_ptr<Expression>& argument : kind.arguments())
            depth = std::max(depth, argument->depth() + 1);
        if (depth > Expression::maximumDepth) fail(MathParserError::Kind::invalidFormat(), range);
        return Expression::create(std::move(kind), range);
    }

    static Expression::Kind apply(const Operator& op, std::vector<std::shared_ptr<Expression>> arguments) {
        return Expression::Kind::function(op.sharedFunction(), op.binding(), std::move(arguments));
    }

    // Reduces the entries from `base` to the end of the arena to one expression.
    std::shared_ptr<Expression> reduce(std::uint32_t base) {
        const auto count = static_cast<std::uint32_t>(entries_.size()) - base;
        const std::size_t nodesBase = nodes_.size();
        const std::size_t orderBase = order_.size();
        List list{base, base + count - 1};
        for (std::uint32_t k = 0; k < count; ++k) {
            Entry& entry = entries_[base + k];
            entry.prev = k == 0 ? none : base + k - 1;
            entry.next = k + 1 == count ? none : base + k + 1;
            const Token& token = tokens_[entry.item];
            if (!isOperatorItem(token)) continue;
            const std::optional<int> precedence = token.op->precedence();
            if (!precedence) foundation::fatalError("Operator with unknown precedence");
            // Highest precedence first, then in list order.
            const auto rank = static_cast<std::uint64_t>(static_cast<std::int64_t>(INT_MAX) - *precedence);
            order_.push_back(rank << 32 | (base + k));
        }
        std::sort(order_.begin() + static_cast<std::ptrdiff_t>(orderBase), order_.end());

        std::size_t levelBegin = orderBase;
        std::size_t levelEnd = orderBase;
        std::size_t low = orderBase;
        std::size_t high = orderBase;
        for (;;) {
            if (list.head == list.tail) {
                if (!isExpression(list.head) && !isOperatorToken(list.head))
                    setNode(list.head, item(entries_[list.head].item));
                if (isExpression(list.head)) {
                    std::shared_ptr<Expression> result = nodeAt(list.head);
                    nodes_.resize(nodesBase);
                    order_.resize(orderBase);
                    entries_.resize(base);
                    return result;
                }
            }
            std::uint32_t chosen = none;
            while (chosen == none) {
                if (low == high) {
                    // The next level down.
                    levelBegin = levelEnd;
                    if (levelBegin == order_.size()) break;
                    levelEnd = levelBegin + 1;
                    while (levelEnd < order_.size() && order_[levelEnd] >> 32 == order_[levelBegin] >> 32)
                        ++levelEnd;
                    low = levelBegin;
                    high = levelEnd;
                }
                while (low < high && !isOperatorToken(entryOf(low)))
                    ++low;
                if (low == high) continue;
                const std::uint32_t first = entryOf(low);
                if (operatorAt(first).associativity() == Operator::Associativity::left) {
                    chosen = first;
                } else {
                    while (!isOperatorToken(entryOf(high - 1)))
                        --high;
                    chosen = entryOf(high - 1);
                }
            }
            if (chosen == none) fail(MathParserError::Kind::invalidFormat(), rangeOf(list.head));
            applyAt(list, chosen);
        }
    }

    std::uint32_t entryOf(std::size_t orderIndex) const {
        return static_cast<std::uint32_t>(order_[orderIndex] & 0xFFFFFFFFU);
    }
    bool isExpression(std::uint32_t e) const { return (entries_[e].item & isNode) != 0; }
    bool isOperatorToken(std::uint32_t e) const {
        const Entry& entry = entries_[e];
        return entry.prev != removed && (entry.item & isNode) == 0 && isOperatorItem(tokens_[entry.item]);
    }
    Operator& operatorAt(std::uint32_t e) const { return *tokens_[entries_[e].item].op; }
    const std::shared_ptr<Expression>& nodeAt(std::uint32_t e) const {
        return nodes_[entries_[e].item & ~isNode];
    }
    TextRange rangeOf(std::uint32_t e) const {
        if (isExpression(e)) return nodeAt(e)->range();
        return tokens_.itemRange(entries_[e].item);
    }
    void setNode(std::uint32_t e, std::shared_ptr<Expression> made) {
        if (isExpression(e)) {
            nodes_[entries_[e].item & ~isNode] = std::move(made);
            return;
        }
        nodes_.push_back(std::move(made));
        entries_[e].item = static_cast<std::uint32_t>(nodes_.size() - 1) | isNode;
    }
    void remove(List& list, std::uint32_t e) {
        Entry& entry = entries_[e];
        if (entry.prev != none)
            entries_[entry.prev].next = entry.next;
        else
            list.head = entry.next;
        if (entry.next != none)
            entries_[entry.next].prev = entry.prev;
        else
            list.tail = entry.prev;
        if (isExpression(e)) nodes_[entry.item & ~isNode].reset();
        entry.prev = removed;
    }

    void applyAt(List& list, std::uint32_t k) {
        Operator& op = operatorAt(k);
        if (op.arity() == Operator::Arity::binary)
            applyBinary(list, k, op);
        else if (op.associativity() == Operator::Associativity::right)
            applyPrefix(list, k, op);
        else
            applyPostfix(list, k, op);
    }

    // Makes the entry an expression and answers where it now stands: a prefix operator to the right
    // (or a postfix operator to the left) is applied there first.
    std::uint32_t operandAt(List& list, std::uint32_t e, bool right) {
        if (isExpression(e)) return e;
        if (isOperatorToken(e)) {
            Operator& held = operatorAt(e);
            if (right && held.isPrefix()) return applyPrefix(list, e, held);
            if (!right && held.isPostfix()) return applyPostfix(list, e, held);
        }
        setNode(e, item(entries_[e].item));
        return e;
    }

    void applyBinary(List& list, std::uint32_t k, Operator& op) {
        const TextRange at = rangeOf(k);
        if (entries_[k].prev == none)
            fail(MathParserError::Kind::missingLeftOperand(op.shared_from_this()), at);
        if (entries_[k].next == none)
            fail(MathParserError::Kind::missingRightOperand(op.shared_from_this()), at);
        RecursionScope scope(depth_, at);
        operandAt(list, entries_[k].next, true);
        const std::uint32_t left = operandAt(list, entries_[k].prev, false);
        const std::uint32_t right = entries_[k].next;
        std::shared_ptr<Expression> lhs = nodeAt(left);
        std::shared_ptr<Expression> rhs = nodeAt(right);
        const TextRange range{lhs->range().lowerBound, rhs->range().upperBound};
        setNode(left, node(apply(op, {std::move(lhs), std::move(rhs)}), range));
        remove(list, k);
        remove(list, right);
    }

    std::uint32_t applyPrefix(List& list, std::uint32_t k, Operator& op) {
        const TextRange at = rangeOf(k);
        if (entries_[k].next == none)
            fail(MathParserError::Kind::missingRightOperand(op.shared_from_this()), at);
        RecursionScope scope(depth_, at);
        const std::uint32_t o = operandAt(list, entries_[k].next, true);
        std::shared_ptr<Expression> operand = nodeAt(o);
        if (op.role() == Role::positive) {
            setNode(k, std::move(operand));
        } else {
            const TextRange range{at.lowerBound, operand->range().upperBound};
            setNode(k, node(apply(op, {std::move(operand)}), range));
        }
        remove(list, o);
        return k;
    }

    std::uint32_t applyPostfix(List& list, std::uint32_t k, Operator& op) {
        const TextRange at = rangeOf(k);
        if (entries_[k].prev == none)
            fail(MathParserError::Kind::missingLeftOperand(op.shared_from_this()), at);
        RecursionScope scope(depth_, at);
        const std::uint32_t index = operandAt(list, entries_[k].prev, false);
        std::shared_ptr<Expression> operand = nodeAt(index);
        const TextRange range{operand->range().lowerBound, at.upperBound};
        setNode(index, node(apply(op, {std::move(operand)}), range));
        remove(list, k);
        return index;
    }

    const ResolvedTokens& tokens_;
    std::vector<Entry> entries_;
    std::vector<std::shared_ptr<Expression>> nodes_;
    std::vector<std::uint64_t> order_;
    std::size_t depth_ = 0;
};

} // namespace

std::shared_ptr<Expression> Expressionizer::build(const ResolvedTokens& grouped) {
    return TreeBuilder(grouped).root();
}

std::shared_ptr<Expression> Expressionizer::expression() const {
    const ResolvedTokens grouped = grouper_.groupTokens();
    return build(grouped);
}
