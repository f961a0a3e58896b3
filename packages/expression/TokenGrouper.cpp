#include "packages/expression/TokenGrouper.hpp"

#include <utility>
#include <vector>

#include "packages/expression/MathParserError.hpp"

GroupedToken::Kind GroupedToken::Kind::number(double value) {
    Kind k;
    k.case_ = Case::number;
    k.value_ = value;
    return k;
}

GroupedToken::Kind GroupedToken::Kind::variable(std::string name) {
    Kind k;
    k.case_ = Case::variable;
    k.name_ = std::move(name);
    return k;
}

GroupedToken::Kind GroupedToken::Kind::makeOperator(std::shared_ptr<Operator> op) {
    Kind k;
    k.case_ = Case::operator_;
    k.operator_ = std::move(op);
    return k;
}

GroupedToken::Kind GroupedToken::Kind::function(std::string name, std::vector<GroupedToken> arguments) {
    Kind k;
    k.case_ = Case::function;
    k.name_ = std::move(name);
    k.items_ = std::move(arguments);
    return k;
}

GroupedToken::Kind GroupedToken::Kind::group(std::vector<GroupedToken> items) {
    Kind k;
    k.case_ = Case::group;
    k.items_ = std::move(items);
    return k;
}

namespace {

bool hasFunction(const ResolvedToken& token, std::string_view function) {
    const std::shared_ptr<Operator> op = token.kind().resolvedOperator();
    return op && op->function() == function;
}
bool isOpening(const ResolvedToken& token) {
    return hasFunction(token, "open_paren");
}
bool isClosing(const ResolvedToken& token) {
    return hasFunction(token, "close_paren");
}
bool isComma(const ResolvedToken& token) {
    return hasFunction(token, "comma");
}

TextRange spanning(const std::vector<GroupedToken>& items) {
    return TextRange{items.front().range().lowerBound, items.back().range().upperBound};
}

[[noreturn]] void fail(MathParserError::Kind kind, TextRange range) {
    throw MathParserError(std::move(kind), range);
}

TextRange emptyAt(std::size_t position) {
    return TextRange{position, position};
}

// Groups are simplified as they are built (bottom-up): a group of one item is that item, with the
// item's own range; a longer group keeps its range.
GroupedToken makeGroup(std::vector<GroupedToken> items, TextRange range) {
    if (items.size() == 1) return std::move(items.front());
    return GroupedToken(GroupedToken::Kind::group(std::move(items)), range);
}

// One pass over the resolved tokens with one token of look-ahead.
class Grouping {
  public:
    explicit Grouping(std::vector<ResolvedToken> tokens) : tokens_(std::move(tokens)) {}

    GroupedToken root() {
        std::vector<GroupedToken> items;
        while (peek() != nullptr)
            items.push_back(item());
        if (items.empty()) fail(MathParserError::Kind::emptyGroup(), TextRange{0, 0});
        const TextRange range = spanning(items);
        return makeGroup(std::move(items), range);
    }

  private:
    class NestingScope {
      public:
        NestingScope(std::size_t& nesting, TextRange at) : nesting_(nesting) {
            if (nesting_ >= TokenGrouper::maximumNesting) fail(MathParserError::Kind::invalidFormat(), at);
            ++nesting_;
        }
        ~NestingScope() { --nesting_; }
        NestingScope(const NestingScope&) = delete;
        NestingScope& operator=(const NestingScope&) = delete;

      private:
        std::size_t& nesting_;
    };

    const ResolvedToken* peek() const { return index_ < tokens_.size() ? &tokens_[index_] : nullptr; }
    const ResolvedToken* take() { return index_ < tokens_.size() ? &tokens_[index_++] : nullptr; }

    GroupedToken item() {
        const ResolvedToken& token = *take();
        const ResolvedToken::Kind& kind = token.kind();
        if (kind.isNumber()) return GroupedToken(GroupedToken::Kind::number(*kind.number()), token.range());
        if (kind.isVariable())
            return GroupedToken(GroupedToken::Kind::variable(*kind.variable()), token.range());
        if (kind.isIdentifier()) return functionCall(token);
        if (isOpening(token)) return bracketGroup(token);
        if (isClosing(token)) fail(MathParserError::Kind::missingOpenParenthesis(), token.range());
        return GroupedToken(GroupedToken::Kind::makeOperator(kind.resolvedOperator()), token.range());
    }

    GroupedToken functionCall(const ResolvedToken& identifier) {
        NestingScope scope(nesting_, identifier.range());
        const ResolvedToken* open = take();
        if (open == nullptr || !isOpening(*open))
            fail(MathParserError::Kind::missingOpenParenthesis(), emptyAt(identifier.range().upperBound));
        std::vector<GroupedToken> arguments;
        for (const ResolvedToken* next = peek(); next != nullptr && !isClosing(*next); next = peek())
            arguments.push_back(argument(next->range().lowerBound));
        const ResolvedToken* close = take();
        if (close == nullptr) {
            const std::size_t at =
                arguments.empty() ? open->range().upperBound : arguments.back().range().upperBound;
            fail(MathParserError::Kind::missingCloseParenthesis(), emptyAt(at));
        }
        return GroupedToken(
            GroupedToken::Kind::function(*identifier.kind().identifier(), std::move(arguments)),
            TextRange{identifier.range().lowerBound, close->range().upperBound});
    }

    GroupedToken argument(std::size_t start) {
        std::vector<GroupedToken> items;
        for (const ResolvedToken* next = peek(); next != nullptr; next = peek()) {
            if (isComma(*next)) {
                take();
                break;
            }
            if (isClosing(*next)) break;
            items.push_back(item());
        }
        if (items.empty()) fail(MathParserError::Kind::emptyFunctionArgument(), emptyAt(start));
        const TextRange range = spanning(items);
        return makeGroup(std::move(items), range);
    }

    GroupedToken bracketGroup(const ResolvedToken& open) {
        NestingScope scope(nesting_, open.range());
        std::vector<GroupedToken> items;
        for (const ResolvedToken* next = peek(); next != nullptr && !isClosing(*next); next = peek())
            items.push_back(item());
        const ResolvedToken* close = take();
        if (close == nullptr) {
            const std::size_t at = items.empty() ? open.range().upperBound : items.back().range().upperBound;
            fail(MathParserError::Kind::missingCloseParenthesis(), emptyAt(at));
        }
        const TextRange range{open.range().lowerBound, close->range().upperBound};
        if (items.empty()) fail(MathParserError::Kind::emptyGroup(), range);
        return makeGroup(std::move(items), range);
    }

    std::vector<ResolvedToken> tokens_;
    std::size_t index_ = 0;
    std::size_t nesting_ = 0;
};

} // namespace

TokenGrouper::TokenGrouper(const std::string& string)
    : resolver_(string, OperatorSet::defaultSet(), TokenResolverOptions::defaultOptions(), std::nullopt) {}

GroupedToken TokenGrouper::group() const {
    Grouping grouping(resolver_.resolve());
    return grouping.root();
}
