/*
 * Matches the brackets and function calls of a flat token list, then builds a tree from the
 * matches. The first pass is a recursive descent that throws at the first structural error and
 * writes partner indices into brackets and function names. The tree builder finds its groups
 * through those indices, so it must run after the grouping. One-item groups stay in the list and
 * are dropped only while the tree is built, which lets errors refer to the text as written.
 */
#include "packages/expression/TokenGrouper.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "packages/expression/MathParserError.hpp"

namespace {

using Token = ResolvedTokens::Token;
using Kind = ResolvedTokens::Kind;
using Role = Operator::Role;

[[noreturn]] void fail(MathParserError::Kind kind, TextRange range) {
    throw MathParserError(std::move(kind), range);
}

TextRange emptyAt(std::size_t position) {
    return TextRange{position, position};
}

// One pass over the tokens with one token of look-ahead. Each step answers the upper bound of the
// item it grouped, as written (before one-item groups are tidied).
class Grouping {
  public:
    explicit Grouping(TokenList& tokens) : tokens_(tokens) {}

    void root() {
        if (!peek()) fail(MathParserError::Kind::emptyGroup(), TextRange{0, 0});
        // A stray closing bracket does not end this loop; item() throws on it, so the loop ends
        // only when the tokens run out.
        while (peek())
            item();
    }

  private:
    // Counts one level of nesting for as long as it lives. The destructor takes the level back on
    // every way out, exceptions included.
    class NestingScope {
      public:
        NestingScope(std::size_t& nesting, TextRange at) : nesting_(nesting) {
            // Checked before counting: if this throws, the destructor does not run, so the count
            // stays balanced. With a maximum of 256, the 257th level fails.
            if (nesting_ >= TokenGrouper::maximumNesting) fail(MathParserError::Kind::invalidFormat(), at);
            ++nesting_;
        }
        ~NestingScope() { --nesting_; }
        NestingScope(const NestingScope&) = delete;
        NestingScope& operator=(const NestingScope&) = delete;

      private:
        std::size_t& nesting_;
    };

    // The next token's kind, none at the end.
    std::optional<Kind> peek() const {
        if (index_ >= tokens_.size()) return std::nullopt;
        return tokens_[index_].kind;
    }
    // Reads the current token without a bounds check, so callers call peek() first.
    bool peekIsComma() const { return tokens_[index_].isOperator(Role::comma); }

    std::uint32_t item() {
        const std::size_t at = index_++;
        const Token token = tokens_[at];
        if (token.kind == Kind::identifier) return functionCall(at);
        if (token.kind == Kind::openBracket) return bracketGroup(at);
        if (token.kind == Kind::closeBracket)
            fail(MathParserError::Kind::missingOpenParenthesis(), token.range());
        // Numbers, variables and operators are items by themselves. So is a comma outside an
        // argument list, as in "(1,2)".
        return token.upper;
    }

    // Consumes the call's own brackets itself instead of through bracketGroup(), so "f(1)" costs
    // one level of nesting, not two.
    std::uint32_t functionCall(std::size_t identifier) {
        NestingScope scope(nesting_, tokens_[identifier].range());
        if (peek() != Kind::openBracket)
            fail(MathParserError::Kind::missingOpenParenthesis(), emptyAt(tokens_[identifier].upper));
        const std::size_t open = index_++;
        bool anyArgument = false;
        std::uint32_t lastUpper = 0;
        // Each argument consumes the comma that ends it, so every turn starts at the first token
        // after a comma or the opening bracket. "f()" never enters the loop and has no arguments.
        for (std::optional<Kind> next = peek(); next && next != Kind::closeBracket; next = peek()) {
            lastUpper = argument(tokens_[index_].lower);
            anyArgument = true;
        }
        if (!peek())
            fail(MathParserError::Kind::missingCloseParenthesis(),
                 emptyAt(anyArgument ? lastUpper : tokens_[open].upper));
        const std::size_t close = index_++;
        // The partner shares storage with the operator pointer, so a bracket's op must not be read
        // from here on; its kind still tells what it is.
        tokens_.setPartner(identifier, close);
        tokens_.setPartner(open, close);
        // The closing bracket points back to the function name, not to the opening bracket,
        // because the name is where the whole item begins.
        tokens_.setPartner(close, identifier);
        return tokens_[close].upper;
    }

    std::uint32_t argument(std::size_t start) {
        bool any = false;
        std::uint32_t upper = 0;
        for (std::optional<Kind> next = peek(); next; next = peek()) {
            if (next == Kind::operator_ && peekIsComma()) {
                ++index_;
                break;
            }
            // The bracket is left for functionCall(), which needs its index as the partner.
            if (next == Kind::closeBracket) break;
            upper = item();
            any = true;
        }
        // In "f(,2)" the comma comes before any item, so the error is the empty range 2..<2, where
        // the argument should have begun.
        if (!any) fail(MathParserError::Kind::emptyFunctionArgument(), emptyAt(start));
        return upper;
    }

    std::uint32_t bracketGroup(std::size_t open) {
        NestingScope scope(nesting_, tokens_[open].range());
        bool any = false;
        std::uint32_t upper = 0;
        for (std::optional<Kind> next = peek(); next && next != Kind::closeBracket; next = peek()) {
            upper = item();
            any = true;
        }
        // Tested before the empty case, so a lone "(" reports the missing bracket. "(1+2" fails at
        // 4..<4, just after its last item.
        if (!peek())
            fail(MathParserError::Kind::missingCloseParenthesis(),
                 emptyAt(any ? upper : tokens_[open].upper));
        const std::size_t close = index_++;
        // Here both brackets exist, so the range covers them: 0..<2 for "()".
        if (!any)
            fail(MathParserError::Kind::emptyGroup(), TextRange{tokens_[open].lower, tokens_[close].upper});
        tokens_.setPartner(open, close);
        tokens_.setPartner(close, open);
        return tokens_[close].upper;
    }

    TokenList& tokens_;
    std::size_t index_ = 0;
    std::size_t nesting_ = 0;
};

// The public tree of a grouped token list, one-item groups tidied away.
class TreeOfGroups {
  public:
    explicit TreeOfGroups(const ResolvedTokens& tokens) : tokens_(tokens) {}

    // Needs at least one token, which the grouping pass ensures by refusing an empty list.
    GroupedToken root() const { return list(0, tokens_.size()); }

  private:
    // The items from `begin` up to `end`: one item stands for itself; several make a group spanning
    // them as written.
    GroupedToken list(std::size_t begin, std::size_t end) const {
        // When the first item already reaches the end, it is the only one and no group is made
        // around it.
        if (tokens_.itemEnd(begin) == end) return item(tokens_.simplified(begin));
        std::size_t last = begin;
        // Walks to the last item because the range must end where that item ends as written:
        // "(1)+(2)" spans 0..<7, brackets included.
        for (std::size_t at = begin; at < end; at = tokens_.itemEnd(at))
            last = at;
        const TextRange range{tokens_[begin].lower, tokens_.itemRange(last).upperBound};
        return GroupedToken(GroupedToken::Kind::group(items(begin, end)), range);
    }

    std::vector<GroupedToken> items(std::size_t begin, std::size_t end) const {
        std::vector<GroupedToken> out;
        for (std::size_t at = begin; at < end; at = tokens_.itemEnd(at))
            out.push_back(item(tokens_.simplified(at)));
        return out;
    }

    GroupedToken item(std::size_t at) const {
        const Token token = tokens_[at];
        const TextRange range = tokens_.itemRange(at);
        switch (token.kind) {
        case Kind::number:
            return GroupedToken(GroupedToken::Kind::number(token.number), range);
        case Kind::variable:
            return GroupedToken(GroupedToken::Kind::variable(tokens_.text(token)), range);
        case Kind::identifier: {
            std::vector<GroupedToken> arguments;
            // Each argument goes through list(), so "max(1+2,3)" gets two arguments, the first of
            // them a group of three items.
            tokens_.forEachArgument(
                at, [&](std::size_t begin, std::size_t end) { arguments.push_back(list(begin, end)); });
            return GroupedToken(GroupedToken::Kind::function(tokens_.text(token), std::move(arguments)),
                                range);
        }
        case Kind::openBracket:
            // A group of several items (a group of one was tidied by the caller).
            return GroupedToken(GroupedToken::Kind::group(items(at + 1, token.partner)), range);
        case Kind::operator_:
        case Kind::closeBracket:
            break;
        }
        // The operator pointer is still valid here, since grouping overwrites only brackets and
        // function names. The tree takes shared ownership of the operator.
        return GroupedToken(GroupedToken::Kind::makeOperator(token.op->shared_from_this()), range);
    }

    const ResolvedTokens& tokens_;
};

} // namespace

TokenGrouper::TokenGrouper(const std::string& string)
    : resolver_(string, OperatorSet::defaultSet(), TokenResolverOptions::defaultOptions(), std::nullopt) {}

void TokenGrouper::groupInPlace(ResolvedTokens& tokens) {
    // If this throws, brackets matched before the error have already given up their operator for a
    // partner index.
    Grouping(tokens.tokens()).root();
}

ResolvedTokens TokenGrouper::groupTokens() const {
    ResolvedTokens tokens = resolver_.resolveTokens();
    groupInPlace(tokens);
    return tokens;
}

GroupedToken TokenGrouper::group() const {
    // Held in a local because the tree builder keeps only a reference to it.
    const ResolvedTokens tokens = groupTokens();
    return TreeOfGroups(tokens).root();
}
