#pragma once
// The resolved tokens of one text in the compact form that the grouper and the tree builder read by
// index; no text is copied: a token's text is read back from the source on demand.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "packages/expression/OperatorTokenSet.hpp"
#include "packages/expression/SourceText.hpp"
#include "packages/expression/TextRange.hpp"
#include "packages/expression/TokenList.hpp"

class ResolvedTokens {
  public:
    using Token = TokenList::Token;
    using Kind = TokenList::Kind;
    using Text = TokenList::Text;

    // `text` must outlive this object.
    ResolvedTokens(std::string_view text, std::shared_ptr<const OperatorTokenSet> operators);

    const SourceText& source() const { return source_; }
    const OperatorTokenSet& operators() const { return *operators_; }
    TokenList& tokens() { return tokens_; }
    const TokenList& tokens() const { return tokens_; }
    Token operator[](std::size_t index) const { return tokens_[index]; }
    std::size_t size() const { return tokens_.size(); }

    // The text ResolvedToken gives the token; for a variable or an identifier, its name.
    std::string text(const Token& token) const;

    // Once grouped (every opening bracket and function name knows its closing bracket), an item is a
    // number, a variable, an operator, a function call from its name to its closing bracket, or a
    // bracketed group.

    // One past the item that starts at `index`.
    std::size_t itemEnd(std::size_t index) const {
        const Token token = tokens_[index];
        if (token.kind == Kind::identifier || token.kind == Kind::openBracket) return token.partner + 1;
        return index + 1;
    }
    // The start of the item that ends just before the item at `index`.
    std::size_t previousItemStart(std::size_t index) const {
        const Token last = tokens_[index - 1];
        return last.kind == Kind::closeBracket ? last.partner : index - 1;
    }
    // The item that the item at `index` stands for once a group of one item is that item.
    std::size_t simplified(std::size_t index) const {
        for (Token token = tokens_[index];
             token.kind == Kind::openBracket && itemEnd(index + 1) == token.partner; token = tokens_[index])
            ++index;
        return index;
    }
    // The item's range: a call from its name to its closing bracket, a group over its brackets.
    TextRange itemRange(std::size_t index) const {
        const Token token = tokens_[index];
        if (token.kind == Kind::identifier || token.kind == Kind::openBracket)
            return {token.lower, tokens_[token.partner].upper};
        return token.range();
    }

    // Calls `argument(begin, end)` for the items of each argument of the call whose name is at
    // `call`, in order (the commas between them left out).
    template <class Argument> void forEachArgument(std::size_t call, Argument&& argument) const {
        const std::size_t close = tokens_[call].partner;
        for (std::size_t begin = call + 2; begin < close;) {
            std::size_t end = begin;
            while (end < close && !tokens_[end].isOperator(Operator::Role::comma))
                end = itemEnd(end);
            argument(begin, end);
            begin = end < close ? end + 1 : end;
        }
    }

  private:
    SourceText source_;
    std::shared_ptr<const OperatorTokenSet> operators_;
    TokenList tokens_;
};
