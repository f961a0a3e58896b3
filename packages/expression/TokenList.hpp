#pragma once
// Resolved tokens stored in 17 bytes each: a payload and a range in one array, the kind in another.
// A long text makes about one token a character, so the size of a token is what a long text costs.
#include <cstdint>
#include <vector>

#include "packages/expression/Operator.hpp"
#include "packages/expression/TextRange.hpp"

class TokenList {
  public:
    enum class Kind : std::uint8_t { number, variable, identifier, operator_, openBracket, closeBracket };
    // Where a token's text comes from: the source as typed, the plain form of the superscripts it
    // covers, or the fixed text of an inserted token.
    enum class Text : std::uint8_t { source, superscript, star, plus, power, open, close };

    // The part of a token kept in the main array.
    struct Core {
        union {
            double number;
            // Operators and brackets (brackets until grouped).
            Operator* op;
            // Once grouped: for an opening bracket and a function name, the index of the closing
            // bracket; for a closing bracket, the index of the item it closes.
            std::uint32_t partner;
        };
        std::uint32_t lower;
        std::uint32_t upper;
    };

    struct Token : Core {
        Kind kind;
        Text text;

        TextRange range() const { return {lower, upper}; }
        // An operator or a bracket.
        bool isOperator() const { return kind >= Kind::operator_; }
        bool isOperator(Operator::Role role) const {
            if (role == Operator::Role::openBracket) return kind == Kind::openBracket;
            if (role == Operator::Role::closeBracket) return kind == Kind::closeBracket;
            return kind == Kind::operator_ && op->role() == role;
        }
    };

    static Token makeNumber(double value, TextRange range, Text text = Text::source) {
        Token token = make(Kind::number, range, text);
        token.number = value;
        return token;
    }
    static Token makeOperator(Operator* op, TextRange range, Text text = Text::source) {
        const Operator::Role role = op->role();
        Token token = make(role == Operator::Role::openBracket    ? Kind::openBracket
                           : role == Operator::Role::closeBracket ? Kind::closeBracket
                                                                  : Kind::operator_,
                           range, text);
        token.op = op;
        return token;
    }
    static Token make(Kind kind, TextRange range, Text text = Text::source) {
        Token token;
        token.number = 0;
        token.lower = static_cast<std::uint32_t>(range.lowerBound);
        token.upper = static_cast<std::uint32_t>(range.upperBound);
        token.kind = kind;
        token.text = text;
        return token;
    }

    std::size_t size() const { return cores_.size(); }
    bool empty() const { return cores_.empty(); }
    void reserve(std::size_t count) {
        cores_.reserve(count);
        tags_.reserve(count);
    }
    Token operator[](std::size_t index) const {
        const std::uint8_t tag = tags_[index];
        Token token;
        static_cast<Core&>(token) = cores_[index];
        token.kind = static_cast<Kind>(tag & 0x0F);
        token.text = static_cast<Text>(tag >> 4);
        return token;
    }
    Token back() const { return (*this)[size() - 1]; }

    void push_back(const Token& token) {
        cores_.push_back(token);
        tags_.push_back(tag(token));
    }
    // Puts `count` tokens before the one at `index`.
    void insert(std::size_t index, const Token* tokens, std::size_t count) {
        std::vector<Core> cores;
        std::vector<std::uint8_t> tags;
        for (std::size_t k = 0; k < count; ++k) {
            cores.push_back(tokens[k]);
            tags.push_back(tag(tokens[k]));
        }
        cores_.insert(cores_.begin() + static_cast<std::ptrdiff_t>(index), cores.begin(), cores.end());
        tags_.insert(tags_.begin() + static_cast<std::ptrdiff_t>(index), tags.begin(), tags.end());
    }
    void setPartner(std::size_t index, std::size_t partner) {
        cores_[index].partner = static_cast<std::uint32_t>(partner);
    }

  private:
    static std::uint8_t tag(const Token& token) {
        return static_cast<std::uint8_t>(static_cast<unsigned>(token.kind) | static_cast<unsigned>(token.text)
                                                                                 << 4);
    }

    std::vector<Core> cores_;
    std::vector<std::uint8_t> tags_;
};
