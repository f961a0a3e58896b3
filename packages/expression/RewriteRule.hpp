#pragma once
// One pattern-based rewrite: a predicate with placeholders, an optional condition and a template.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "packages/expression/Expression.hpp"
#include "packages/expression/Substitution.hpp"

// The reserved prefixes of placeholder names in predicates: "__exp1" matches any expression.
namespace RuleTemplate {
inline const std::string anyExpression = "__exp";
inline const std::string anyNumber = "__num";
inline const std::string anyVariable = "__var";
inline const std::string anyFunction = "__func";
} // namespace RuleTemplate

class RewriteRule {
  public:
    using Bindings = std::unordered_map<std::string, std::shared_ptr<Expression>>;

    // Parses predicate, template, then condition with the shared operator set; throws the first
    // MathParserError.
    RewriteRule(const std::string& predicate, const std::optional<std::string>& condition,
                const std::string& templateText);
    RewriteRule(std::shared_ptr<Expression> predicate, std::shared_ptr<Expression> condition,
                std::shared_ptr<Expression> templateExpression);

    const std::shared_ptr<Expression>& predicate() const { return predicate_; }
    // Null when the rule has no condition.
    const std::shared_ptr<Expression>& condition() const { return condition_; }
    const std::shared_ptr<Expression>& templateExpression() const { return template_; }

    // The filled template, or `expression` itself when the rule does not apply. Never fails.
    // Bound sub-expressions are copied into the result, so `expression` is left as it was.
    std::shared_ptr<Expression> rewrite(const std::shared_ptr<Expression>& expression,
                                        const Substitutions& substitutions, const Evaluator& evaluator) const;

    // The twenty-nine default rules.
    static const std::vector<RewriteRule>& defaultRules();

    // Extends `bindings`; false when the expression does not match (bindings then undefined).
    static bool match(const std::shared_ptr<Expression>& expression, const Expression& pattern,
                      Bindings& bindings);
    static std::shared_ptr<Expression> fillTemplate(const Expression& templateExpression,
                                                    const Bindings& bindings);

  private:
    std::shared_ptr<Expression> predicate_;
    std::shared_ptr<Expression> condition_;
    std::shared_ptr<Expression> template_;
};
