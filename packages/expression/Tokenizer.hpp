#pragma once
// The first stage of the expression engine: cuts a text into raw tokens (numbers, variables,
// operator spellings, identifiers) with their ranges in user-perceived characters.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "packages/expression/MathParserError.hpp"
#include "packages/expression/OperatorSet.hpp"
#include "packages/expression/RawToken.hpp"
#include "packages/expression/TextRange.hpp"
#include "platform/foundation/Locale.hpp"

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
