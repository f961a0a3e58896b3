#pragma once
// Applies an ordered list of rules over and over to a whole tree, simplifying as it goes, until a
// pass changes nothing or the pass limit is reached.
#include <cstdint>
#include <memory>
#include <vector>

#include "packages/expression/RewriteRule.hpp"

class ExpressionRewriter {
  public:
    explicit ExpressionRewriter(std::vector<RewriteRule> rules, std::uint64_t maxIterationCount = 256)
        : maxIterationCount_(maxIterationCount), rules_(std::move(rules)) {}

    // The default rules, 256 passes at most.
    static const ExpressionRewriter& defaultRewriter();

    std::uint64_t maxIterationCount() const { return maxIterationCount_; }
    const std::vector<RewriteRule>& rules() const { return rules_; }
    void addRule(RewriteRule rule) { rules_.push_back(std::move(rule)); }

    // Never fails and never changes the given tree; returns it itself when nothing changed. Prints
    // "replacement limit reached" when the pass limit was reached.
    std::shared_ptr<Expression> rewriteExpression(const std::shared_ptr<Expression>& expression,
                                                  const Substitutions& substitutions,
                                                  const Evaluator& evaluator) const;

    // One rule over a whole tree, top-down.
    static std::shared_ptr<Expression> applyRule(const RewriteRule& rule,
                                                 const std::shared_ptr<Expression>& expression,
                                                 const Substitutions& substitutions,
                                                 const Evaluator& evaluator);

  private:
    std::uint64_t maxIterationCount_;
    std::vector<RewriteRule> rules_;
};
