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

[[noreturn]] void fail(MathParserError::Kind kind, TextRange range) {
    throw MathParserError(std::move(kind), range);
}

// An item that is an operator (an opening bracket starts a group instead).
bool isOperatorItem(const Token& token) {
    return token.kind == TokenKind::operator_;
}

// What the builder makes of items: the tree's nodes.
struct TreeNodes {
    using Node = std::shared_ptr<Expression>;
    static Node number(double value, TextRange range) {
        return Expression::create(Expression::Kind::number(value), range);
    }
    static Node variable(std::string name, TextRange range) {
        return Expression::create(Expression::Kind::variable(std::move(name)), range);
    }
    static Node call(std::string name, std::vector<Node> arguments, TextRange range) {
        checkDepth(arguments, range);
        return Expression::create(Expression::Kind::function(std::move(name), std::move(arguments)), range);
    }
    static Node apply(const Operator& op, std::vector<Node> arguments, TextRange range) {
        checkDepth(arguments, range);
        return Expression::create(
            Expression::Kind::function(op.sharedFunction(), op.binding(), std::move(arguments)), range);
    }
    static TextRange range(const Node& node) { return node->range(); }
    static void release(Node& node) { node.reset(); }
    // A function node is refused when it would make the tree too deep.
    static void checkDepth(const std::vector<Node>& arguments, TextRange range) {
        std::size_t depth = 1;
        for (const Node& argument : arguments)
            depth = std::max(depth, argument->depth() + 1);
        if (depth > Expression::maximumDepth) fail(MathParserError::Kind::invalidFormat(), range);
    }
};

// The same walk keeping only what the walk itself reads of a node (its depth and range): it fails
// exactly where, and as, the tree's would, without making the tree.
struct DepthNodes {
    struct Node {
        std::size_t depth = 0;
        TextRange range;
    };
    static Node number(double, TextRange range) { return {1, range}; }
    static Node variable(const std::string&, TextRange range) { return {1, range}; }
    static Node call(const std::string&, const std::vector<Node>& arguments, TextRange range) {
        return {checkDepth(arguments, range), range};
    }
    static Node apply(const Operator&, const std::vector<Node>& arguments, TextRange range) {
        return {checkDepth(arguments, range), range};
    }
    static TextRange range(const Node& node) { return node.range; }
    static void release(Node&) {}
    static std::size_t checkDepth(const std::vector<Node>& arguments, TextRange range) {
        std::size_t depth = 1;
        for (const Node& argument : arguments)
            depth = std::max(depth, argument.depth + 1);
        if (depth > Expression::maximumDepth) fail(MathParserError::Kind::invalidFormat(), range);
        return depth;
    }
};

// Builds the tree. A list of items is reduced as the grouping rules say: the operator of the highest
// precedence first, left to right among left-associative ones and right to left among
// right-associative ones (the first operator found at the level decides), each applied by its own
// arity and associativity.
//
// An entry of a list is named by the token where its item starts. Its neighbours are implicit (the
// items next to it in the text) until a reduction changes them; only entries that a reduction
// touched have a state of their own. The operators are bucketed by precedence once. So a list
// costs linear time and, beyond its operators' positions, memory in proportion to the work done:
// a list too deep to build fails without first taking memory for all of it.
template <class Nodes> class TreeBuilder {
  public:
    using Node = typename Nodes::Node;
    explicit TreeBuilder(const ResolvedTokens& tokens) : tokens_(tokens) {}

    Node root() { return list(0, tokens_.size()); }

  private:
    static constexpr std::uint32_t none = UINT32_MAX;
    static constexpr std::uint32_t removed = UINT32_MAX - 1;

    struct List {
        std::uint32_t begin;
        std::uint32_t end;
        std::uint32_t head;
        std::uint32_t tail;
    };
    // An entry whose neighbours or content changed.
    struct State {
        std::uint32_t entry = none;
        std::uint32_t prev = none; // `removed` once the entry left the list
        std::uint32_t next = none;
        std::uint32_t node = none; // index in nodes_ once the entry is an expression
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
    Node list(std::size_t begin, std::size_t end) {
        if (tokens_.itemEnd(begin) == end) return item(tokens_.simplified(begin));
        const auto b = static_cast<std::uint32_t>(begin);
        const auto e = static_cast<std::uint32_t>(end);
        List list{b, e, b, static_cast<std::uint32_t>(tokens_.previousItemStart(end))};
        return reduce(list);
    }

    Node item(std::size_t at) {
        const Token token = tokens_[at];
        switch (token.kind) {
        case TokenKind::number:
            return Nodes::number(token.number, token.range());
        case TokenKind::variable:
            return Nodes::variable(tokens_.text(token), token.range());
        case TokenKind::identifier:
            return call(at);
        case TokenKind::openBracket:
            return list(at + 1, token.partner);
        case TokenKind::operator_:
        case TokenKind::closeBracket:
            break;
        }
        // An operator alone always lacks an operand.
        Operator& op = *token.op;
        if (!op.precedence()) foundation::fatalError("Operator with unknown precedence");
        if (op.isPrefix())
            fail(MathParserError::Kind::missingRightOperand(op.shared_from_this()), token.range());
        fail(MathParserError::Kind::missingLeftOperand(op.shared_from_this()), token.range());
    }

    Node call(std::size_t at) {
        std::vector<Node> arguments;
        tokens_.forEachArgument(
            at, [&](std::size_t begin, std::size_t end) { arguments.push_back(list(begin, end)); });
        return Nodes::call(tokens_.text(tokens_[at]), std::move(arguments), tokens_.itemRange(at));
    }

    // Buckets the list's operators by precedence, highest first and in list order within a level,
    // into order_ from its current end; answers the start of each level (and the end).
    std::vector<std::size_t> bucketOperators(const List& list) {
        std::vector<std::pair<int, std::size_t>> levels; // precedence, count; sorted by precedence
        std::size_t last = 0;                            // the level found last: runs are common
        for (std::size_t at = list.begin; at < list.end; at = tokens_.itemEnd(at)) {
            const Token token = tokens_[tokens_.simplified(at)];
            if (!isOperatorItem(token)) continue;
            const std::optional<int> precedence = token.op->precedence();
            if (!precedence) foundation::fatalError("Operator with unknown precedence");
            if (last < levels.size() && levels[last].first == *precedence) {
                ++levels[last].second;
                continue;
            }
            const auto found = std::lower_bound(levels.begin(), levels.end(), *precedence,
                                                [](const auto& level, int p) { return level.first > p; });
            if (found == levels.end() || found->first != *precedence) {
                last = static_cast<std::size_t>(levels.insert(found, {*precedence, 1}) - levels.begin());
            } else {
                last = static_cast<std::size_t>(found - levels.begin());
                ++found->second;
            }
        }
        std::vector<std::size_t> starts(levels.size() + 1);
        std::vector<std::size_t> fill(levels.size());
        std::size_t at = order_.size();
        for (std::size_t k = 0; k < levels.size(); ++k) {
            starts[k] = fill[k] = at;
            at += levels[k].second;
        }
        starts[levels.size()] = at;
        order_.resize(at);
        for (std::size_t item = list.begin; item < list.end; item = tokens_.itemEnd(item)) {
            const Token token = tokens_[tokens_.simplified(item)];
            if (!isOperatorItem(token)) continue;
            const int precedence = *token.op->precedence();
            const auto found = std::lower_bound(levels.begin(), levels.end(), precedence,
                                                [](const auto& level, int p) { return level.first > p; });
            order_[fill[static_cast<std::size_t>(found - levels.begin())]++] =
                static_cast<std::uint32_t>(item);
        }
        return starts;
    }

    Node reduce(List& list) {
        const std::size_t nodesBase = nodes_.size();
        const std::size_t orderBase = order_.size();
        const std::vector<std::size_t> levels = bucketOperators(list);
        std::size_t level = 0;
        std::size_t low = levels[0];
        std::size_t high = levels.size() > 1 ? levels[1] : levels[0];
        for (;;) {
            if (list.head == list.tail) {
                if (!isExpression(list.head) && !isOperatorToken(list.head))
                    setNode(list, list.head, item(tokens_.simplified(list.head)));
                if (isExpression(list.head)) {
                    Node result = nodeAt(list.head);
                    nodes_.resize(nodesBase);
                    order_.resize(orderBase);
                    return result;
                }
            }
            std::uint32_t chosen = none;
            while (chosen == none && level + 1 < levels.size()) {
                while (low < high && !isOperatorToken(order_[low]))
                    ++low;
                if (low == high) {
                    // The next level down.
                    ++level;
                    if (level + 1 < levels.size()) {
                        low = levels[level];
                        high = levels[level + 1];
                    }
                    continue;
                }
                const std::uint32_t first = order_[low];
                if (operatorAt(first).associativity() == Operator::Associativity::left) {
                    chosen = first;
                } else {
                    while (!isOperatorToken(order_[high - 1]))
                        --high;
                    chosen = order_[high - 1];
                }
            }
            if (chosen == none) fail(MathParserError::Kind::invalidFormat(), rangeOf(list.head));
            applyAt(list, chosen);
        }
    }

    // Entry states, in an open-addressing table keyed by the entry.
    const State* find(std::uint32_t e) const {
        if (states_.empty()) return nullptr;
        const std::size_t mask = states_.size() - 1;
        for (std::size_t slot = hash(e) & mask;; slot = (slot + 1) & mask) {
            if (states_[slot].entry == e) return &states_[slot];
            if (states_[slot].entry == none) return nullptr;
        }
    }
    // The entry's state, made from its implicit neighbours on first use. Valid until the next call.
    State& touch(const List& list, std::uint32_t e) {
        if (const State* found = find(e)) return const_cast<State&>(*found);
        if ((statesUsed_ + 1) * 2 > states_.size()) grow();
        const std::size_t mask = states_.size() - 1;
        std::size_t slot = hash(e) & mask;
        while (states_[slot].entry != none)
            slot = (slot + 1) & mask;
        ++statesUsed_;
        State& state = states_[slot];
        state.entry = e;
        state.prev = e == list.begin ? none : static_cast<std::uint32_t>(tokens_.previousItemStart(e));
        const std::size_t after = tokens_.itemEnd(e);
        state.next = after < list.end ? static_cast<std::uint32_t>(after) : none;
        state.node = none;
        return state;
    }
    void grow() {
        std::vector<State> old(std::max<std::size_t>(16, states_.size() * 2));
        old.swap(states_);
        const std::size_t mask = states_.size() - 1;
        for (const State& state : old) {
            if (state.entry == none) continue;
            std::size_t slot = hash(state.entry) & mask;
            while (states_[slot].entry != none)
                slot = (slot + 1) & mask;
            states_[slot] = state;
        }
    }
    static std::size_t hash(std::uint32_t e) {
        return static_cast<std::size_t>(e) * 0x9E3779B97F4A7C15ULL >> 20;
    }

    std::uint32_t next(const List& list, std::uint32_t e) const {
        if (const State* state = find(e)) return state->next;
        const std::size_t after = tokens_.itemEnd(e);
        return after < list.end ? static_cast<std::uint32_t>(after) : none;
    }
    std::uint32_t prev(const List& list, std::uint32_t e) const {
        if (const State* state = find(e)) return state->prev;
        return e == list.begin ? none : static_cast<std::uint32_t>(tokens_.previousItemStart(e));
    }
    bool isExpression(std::uint32_t e) const {
        const State* state = find(e);
        return state != nullptr && state->node != none;
    }
    bool isOperatorToken(std::uint32_t e) const {
        const State* state = find(e);
        if (state != nullptr && (state->prev == removed || state->node != none)) return false;
        return isOperatorItem(tokens_[tokens_.simplified(e)]);
    }
    Operator& operatorAt(std::uint32_t e) const { return *tokens_[tokens_.simplified(e)].op; }
    const Node& nodeAt(std::uint32_t e) const { return nodes_[find(e)->node]; }
    TextRange rangeOf(std::uint32_t e) const {
        if (isExpression(e)) return Nodes::range(nodeAt(e));
        return tokens_.itemRange(tokens_.simplified(e));
    }
    void setNode(const List& list, std::uint32_t e, Node made) {
        State& state = touch(list, e);
        if (state.node != none) {
            nodes_[state.node] = std::move(made);
            return;
        }
        state.node = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back(std::move(made));
    }
    void remove(List& list, std::uint32_t e) {
        const std::uint32_t p = prev(list, e);
        const std::uint32_t n = next(list, e);
        if (p != none)
            touch(list, p).next = n;
        else
            list.head = n;
        if (n != none)
            touch(list, n).prev = p;
        else
            list.tail = p;
        State& state = touch(list, e);
        if (state.node != none) Nodes::release(nodes_[state.node]);
        state.prev = removed;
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
        setNode(list, e, item(tokens_.simplified(e)));
        return e;
    }

    void applyBinary(List& list, std::uint32_t k, Operator& op) {
        const TextRange at = rangeOf(k);
        if (prev(list, k) == none) fail(MathParserError::Kind::missingLeftOperand(op.shared_from_this()), at);
        if (next(list, k) == none)
            fail(MathParserError::Kind::missingRightOperand(op.shared_from_this()), at);
        RecursionScope scope(depth_, at);
        operandAt(list, next(list, k), true);
        const std::uint32_t left = operandAt(list, prev(list, k), false);
        const std::uint32_t right = next(list, k);
        Node lhs = nodeAt(left);
        Node rhs = nodeAt(right);
        const TextRange range{Nodes::range(lhs).lowerBound, Nodes::range(rhs).upperBound};
        setNode(list, left, Nodes::apply(op, {std::move(lhs), std::move(rhs)}, range));
        remove(list, k);
        remove(list, right);
    }

    std::uint32_t applyPrefix(List& list, std::uint32_t k, Operator& op) {
        const TextRange at = rangeOf(k);
        if (next(list, k) == none)
            fail(MathParserError::Kind::missingRightOperand(op.shared_from_this()), at);
        RecursionScope scope(depth_, at);
        const std::uint32_t o = operandAt(list, next(list, k), true);
        Node operand = nodeAt(o);
        if (op.role() == Role::positive) {
            setNode(list, k, std::move(operand));
        } else {
            const TextRange range{at.lowerBound, Nodes::range(operand).upperBound};
            setNode(list, k, Nodes::apply(op, {std::move(operand)}, range));
        }
        remove(list, o);
        return k;
    }

    std::uint32_t applyPostfix(List& list, std::uint32_t k, Operator& op) {
        const TextRange at = rangeOf(k);
        if (prev(list, k) == none) fail(MathParserError::Kind::missingLeftOperand(op.shared_from_this()), at);
        RecursionScope scope(depth_, at);
        const std::uint32_t index = operandAt(list, prev(list, k), false);
        Node operand = nodeAt(index);
        const TextRange range{Nodes::range(operand).lowerBound, at.upperBound};
        setNode(list, index, Nodes::apply(op, {std::move(operand)}, range));
        remove(list, k);
        return index;
    }

    const ResolvedTokens& tokens_;
    std::vector<State> states_;
    std::size_t statesUsed_ = 0;
    std::vector<Node> nodes_;
    std::vector<std::uint32_t> order_;
    std::size_t depth_ = 0;
};

constexpr std::size_t kWalkFirstTokens = 8 * Expression::maximumDepth;

} // namespace

std::shared_ptr<Expression> Expressionizer::build(const ResolvedTokens& grouped) {
    // A text this long may make a tree too deep to keep, found only once most of the tree is made
    // (a chain of percentages makes every percentage first). A walk without nodes fails first,
    // the same way; short texts skip it.
    if (grouped.size() > kWalkFirstTokens) TreeBuilder<DepthNodes>(grouped).root();
    return TreeBuilder<TreeNodes>(grouped).root();
}

std::shared_ptr<Expression> Expressionizer::expression() const {
    const ResolvedTokens grouped = grouper_.groupTokens();
    return build(grouped);
}
