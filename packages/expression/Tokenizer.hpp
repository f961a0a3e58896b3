#pragma once
// The first stage of the expression engine: cuts a text into raw tokens (numbers, variables,
// operator spellings, identifiers) with their ranges in user-perceived characters.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "packages/expression/Either.hpp"
#include "packages/expression/MathParserError.hpp"
#include "packages/expression/OperatorSet.hpp"
#include "packages/expression/TextRange.hpp"
#include "platform/foundation/Locale.hpp"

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

  private:
    Kind kind_;
    std::string string_;
    TextRange range_;
};

std::string_view kindName(RawToken::Kind kind);
std::ostream& operator<<(std::ostream& out, const RawToken& token);

// The value of a vulgar-fraction character ("½" 0.5, "⅓" 0.3333333), none for other characters.
std::optional<double> fractionValue(const std::string& character);

class Tokenizer {
  public:
    Tokenizer(std::string string, std::shared_ptr<OperatorSet> operatorSet,
              std::optional<foundation::Locale> locale = std::nullopt);

    const std::string& string() const { return string_; }
    const std::optional<foundation::Locale>& locale() const { return locale_; }
    const std::shared_ptr<OperatorSet>& operatorSet() const { return operatorSet_; }

    // Every token in input order (blanks and line breaks between tokens make none); throws the first
    // MathParserError met.
    std::vector<RawToken> tokenize() const;

  private:
    std::string string_;
    std::optional<foundation::Locale> locale_;
    std::shared_ptr<OperatorSet> operatorSet_;
};
