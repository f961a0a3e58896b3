#pragma once
// Turns grouped tokens into one expression tree, applying operators by precedence and associativity.
#include <memory>

#include "packages/expression/Expression.hpp"
#include "packages/expression/ResolvedTokens.hpp"
#include "packages/expression/TokenGrouper.hpp"

class Expressionizer {
  public:
    explicit Expressionizer(TokenGrouper grouper) : grouper_(std::move(grouper)) {}

    const TokenGrouper& grouper() const { return grouper_; }

    // The root has no parent. Throws MathParserError; a tree deeper than Expression::maximumDepth
    // fails with invalidFormat.
    std::shared_ptr<Expression> expression() const;
    // The tree of tokens that TokenGrouper::groupInPlace grouped.
    static std::shared_ptr<Expression> build(const ResolvedTokens& grouped);

  private:
    TokenGrouper grouper_;
};
