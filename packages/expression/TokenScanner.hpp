#pragma once
// Cuts a source text into raw tokens. At each position the nine extractors are tried in their fixed
// order (hexadecimal, octal, number or localized number, vulgar fraction, superscript exponent,
// "$" variable, quoted variable, operator, identifier); the first token wins, else the first error.
// Nothing is allocated per token: a token is its kind and range, its text is read back on demand.
#include <cstdint>
#include <optional>
#include <string>

#include "packages/expression/DecimalNumberFormatter.hpp"
#include "packages/expression/MathParserError.hpp"
#include "packages/expression/OperatorTokenSet.hpp"
#include "packages/expression/RawToken.hpp"
#include "packages/expression/SourceText.hpp"
#include "platform/foundation/Result.hpp"

class TokenScanner {
  public:
    struct Token {
        RawToken::Kind kind;
        std::uint32_t lower;
        std::uint32_t upper;
        TextRange range() const { return {lower, upper}; }
    };
    using Extracted = foundation::Result<Token, MathParserError>;

    // `localized` reads numbers instead of the plain number extractor when given. All three must
    // outlive the scanner.
    TokenScanner(const SourceText& source, const OperatorTokenSet& operators,
                 const DecimalNumberFormatter* localized);

    // The next token or error; none at the end of the input.
    std::optional<Extracted> next();

    // The token's text as RawToken gives it.
    std::string text(const Token& token) const;

  private:
    enum class Extractor {
        hexNumber,
        octalNumber,
        number,
        localizedNumber,
        specialNumber,
        exponent,
        variable,
        quotedVariable,
        operator_,
        identifier
    };

    // `c` is the character at `start`.
    bool canExtract(Extractor extractor, std::size_t start, std::string_view c) const;
    Extracted extract(Extractor extractor, std::size_t start);

    Extracted radixNumber(std::size_t start, RawToken::Kind kind, bool (*isRadixDigit)(std::string_view),
                          MathParserError::Kind error);
    Extracted number(std::size_t start);
    Extracted localizedNumber(std::size_t start);
    Extracted exponent(std::size_t start);
    Extracted variable(std::size_t start);
    Extracted quotedVariable(std::size_t start);
    Extracted operatorSpelling(std::size_t start);
    Extracted identifier(std::size_t start);
    bool identifierStartsAt(std::size_t index) const;

    std::string_view at(std::size_t index) const { return source_.character(index); }
    Extracted token(RawToken::Kind kind, std::size_t lower, std::size_t upper);
    Extracted failure(MathParserError::Kind kind, std::size_t lower, std::size_t upper);

    const SourceText& source_;
    const OperatorTokenSet& operators_;
    const DecimalNumberFormatter* localized_;
    std::size_t size_;
    std::size_t index_ = 0;
    std::string scratch_;
};
