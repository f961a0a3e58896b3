#pragma once
// The resolved tokens of one text in the compact form that the grouper and the tree builder read by
// index: 24 bytes a token, no text copied. A token's text is read back from the source on demand.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "packages/expression/OperatorTokenSet.hpp"
#include "packages/expression/SourceText.hpp"
#include "packages/expression/TextRange.hpp"

class ResolvedTokens {
  public:
    enum class Kind : std::uint8_t { number, variable, identifier, operator_ };
    // Where a token's text comes from: the source as typed, the plain form of the superscripts it
    // covers, or the fixed text of an inserted token.
    enum class Text : std::uint8_t { source, superscript, star, plus, power, open, close };

    struct Token {
        union {
            double number;
            Operator* op;
        };
        std::uint32_t lower;
        std::uint32_t upper;
        // For an opening bracket and a function name: the index of the matching closing bracket,
        // once grouped.
        std::uint32_t partner;
        Kind kind;
        Text text;

        TextRange range() const { return {lower, upper}; }
        bool isOperator(Operator::Role role) const { return kind == Kind::operator_ && op->role() == role; }
    };

    static Token makeNumber(double value, TextRange range, Text text = Text::source);
    static Token makeOperator(Operator* op, TextRange range, Text text = Text::source);
    static Token make(Kind kind, TextRange range, Text text = Text::source);

    // `text` must outlive this object.
    ResolvedTokens(std::string_view text, std::shared_ptr<const OperatorTokenSet> operators);

    const SourceText& source() const { return source_; }
    const OperatorTokenSet& operators() const { return *operators_; }
    std::vector<Token>& tokens() { return tokens_; }
    const std::vector<Token>& tokens() const { return tokens_; }
    const Token& operator[](std::size_t index) const { return tokens_[index]; }
    std::size_t size() const { return tokens_.size(); }

    // The text ResolvedToken gives the token; for a variable or an identifier, its name.
    std::string text(const Token& token) const;

    // Once grouped (every opening bracket and function name knows its closing bracket), an item is a
    // number, a variable, an operator, a function call from its name to its closing bracket, or a
    // bracketed group.

    // One past the item that starts at `index`.
    std::size_t itemEnd(std::size_t index) const {
        const Token& token = tokens_[index];
        if (token.kind == Kind::identifier || token.isOperator(Operator::Role::openBracket))
            return token.partner + 1;
        return index + 1;
    }
    // The item that the item at `index` stands for once a group of one item is that item.
    std::size_t simplified(std::size_t index) const {
        while (tokens_[index].isOperator(Operator::Role::openBracket) &&
               itemEnd(index + 1) == tokens_[index].partner)
            ++index;
        return index;
    }
    // The item's range: a call from its name to its closing bracket, a group over its brackets.
    TextRange itemRange(std::size_t index) const {
        const Token& token = tokens_[index];
        if (token.kind == Kind::identifier || token.isOperator(Operator::Role::openBracket))
            return {token.lower, tokens_[token.partner].upper};
        return token.range();
    }

  private:
    SourceText source_;
    std::shared_ptr<const OperatorTokenSet> operators_;
    std::vector<Token> tokens_;
};
