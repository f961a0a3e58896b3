#pragma once
// The second stage of the expression engine: binds raw tokens to numbers, variables, identifiers and
// operators, and inserts what the text leaves out (implicit multiplication, empty brackets after a
// function name, the addition before a vulgar fraction, the power before a superscript exponent).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "packages/expression/MathParserError.hpp"
#include "packages/expression/OperatorSet.hpp"
#include "packages/expression/ResolvedToken.hpp"
#include "packages/expression/ResolvedTokens.hpp"
#include "packages/expression/TokenResolverOptions.hpp"
#include "packages/expression/Tokenizer.hpp"

class TokenResolver {
  public:
    TokenResolver(Tokenizer tokenizer, TokenResolverOptions options);
    TokenResolver(std::string string, std::shared_ptr<OperatorSet> operatorSet, TokenResolverOptions options,
                  std::optional<foundation::Locale> locale = std::nullopt);

    const Tokenizer& tokenizer() const { return tokenizer_; }
    TokenResolverOptions options() const { return options_; }
    const std::optional<foundation::Locale>& locale() const { return tokenizer_.locale(); }

    // The resolved tokens in order, insertions included; throws the first MathParserError. Errors of
    // the tokenizer anywhere in the text come before errors of the resolution.
    std::vector<ResolvedToken> resolve() const;
    // The same in compact form, for the later stages; it reads this resolver's text, so it must not
    // outlive the resolver.
    ResolvedTokens resolveTokens() const;
    // The same for a text that must outlive the result.
    static ResolvedTokens resolveTokens(std::string_view text, const OperatorSet& operatorSet,
                                        TokenResolverOptions options,
                                        const std::optional<foundation::Locale>& locale);

  private:
    Tokenizer tokenizer_;
    TokenResolverOptions options_;
};
