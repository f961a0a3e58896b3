#pragma once
// Groups resolved tokens into bracketed groups and function calls with their comma-separated arguments.
#include <cstddef>
#include <string>

#include "packages/expression/GroupedToken.hpp"
#include "packages/expression/ResolvedTokens.hpp"
#include "packages/expression/TokenResolver.hpp"

class TokenGrouper {
  public:
    // Brackets and calls nested deeper than this fail with invalidFormat (at the opening that goes
    // too deep) instead of exhausting the stack.
    static constexpr std::size_t maximumNesting = 256;

    explicit TokenGrouper(TokenResolver resolver) : resolver_(std::move(resolver)) {}
    // Over the shared operator set, the default options and no locale; leaves the percent mode alone.
    explicit TokenGrouper(const std::string& string);

    const TokenResolver& resolver() const { return resolver_; }

    // Resolves, groups and simplifies (a group of one item becomes that item). Throws MathParserError.
    GroupedToken group() const;
    // Resolves and groups in compact form, for the tree builder; it reads this grouper's text, so it
    // must not outlive the grouper. Throws MathParserError.
    ResolvedTokens groupTokens() const;

    // Groups resolved tokens in place: every opening bracket and function name learns its closing
    // bracket. Errors are found on the groups as written; one-item groups are tidied only afterwards,
    // by the readers of the grouped tokens. Throws MathParserError.
    static void groupInPlace(ResolvedTokens& tokens);

  private:
    TokenResolver resolver_;
};
