#pragma once
// The tokenizer's output: a token's kind, its text and the range of the input it came from.
#include <ostream>
#include <string>
#include <string_view>

#include "packages/expression/TextRange.hpp"

class RawToken {
  public:
    enum class Kind {
        hexNumber,
        octalNumber,
        number,
        fraction,
        localizedNumber,
        exponent,
        variable,
        operator_,
        identifier
    };

    RawToken(Kind kind, std::string string, TextRange range)
        : kind_(kind), string_(std::move(string)), range_(range) {}

    Kind kind() const { return kind_; }
    // The token's text: the digits without "0x"/"0o", the plain form of superscripts, a variable's name
    // without "$" or quotes; otherwise the characters as typed.
    const std::string& string() const { return string_; }
    const TextRange& range() const { return range_; }

    bool operator==(const RawToken&) const = default;

    // "hexNumber", "operator"...
    friend std::string_view kindName(Kind kind);

  private:
    Kind kind_;
    std::string string_;
    TextRange range_;
};

std::ostream& operator<<(std::ostream& out, const RawToken& token);
