/*
 * Simplifies expression trees by pattern rules, each a parsed predicate, an optional condition and
 * a template. ExpressionRewriter::rewriteExpression runs passes over the rule list and hands each
 * rule's result to the next rule. For one rule, applyRule simplifies the tree, tries the root, and
 * goes down into the arguments only when the root stayed the same. RewriteRule::rewrite does the
 * single step: match fills a Bindings map, the condition is evaluated with it, and fillTemplate
 * builds the replacement from it. Results are made of new nodes, so a caller detects a change by
 * comparing structure, not pointers.
 */
#include "packages/expression/ExpressionRewriter.hpp"

#include "packages/expression/Evaluator.hpp"
#include "packages/expression/MathParserError.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Fatal.hpp"

namespace {

// A text shorter than the prefix compares unequal, so it gives false and needs no length check.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Throws MathParserError on bad rule text. The operator set decides what "%" means in it.
std::shared_ptr<Expression> parseRulePart(const std::string& text,
                                          const std::shared_ptr<OperatorSet>& operators) {
    return Expression::parse(text, operators, TokenResolverOptions::defaultOptions(), std::nullopt);
}

} // namespace

// Each part is parsed with the shared operator set, which parsing puts into percent mode. A rule
// that needs "%" as remainder must therefore be built from trees already parsed with another set.
RewriteRule::RewriteRule(const std::string& predicate, const std::optional<std::string>& condition,
                         const std::string& templateText) {
    predicate_ = parseRulePart(predicate, OperatorSet::defaultSet());
    template_ = parseRulePart(templateText, OperatorSet::defaultSet());
    if (condition) condition_ = parseRulePart(*condition, OperatorSet::defaultSet());
}

// A null condition makes the rule unconditional. The predicate and template are dereferenced
// without a check, so they must not be null.
RewriteRule::RewriteRule(std::shared_ptr<Expression> predicate, std::shared_ptr<Expression> condition,
                         std::shared_ptr<Expression> templateExpression)
    : predicate_(std::move(predicate)), condition_(std::move(condition)),
      template_(std::move(templateExpression)) {}

// Walks pattern and expression together, comparing arguments by position. Operand order therefore
// matters, which is why the default rules list both "0 + __exp1" and "__exp1 + 0". A failed match
// may leave some bindings behind, so the map must be discarded after false.
bool RewriteRule::match(const std::shared_ptr<Expression>& expression, const Expression& pattern,
                        Bindings& bindings) {
    const Expression::Kind& p = pattern.kind();
    const Expression::Kind& e = expression->kind();
    if (p.isNumber()) return e.isNumber() && e.numberValue() == p.numberValue();
    if (p.isVariable()) return e.isVariable() && e.name() == p.name();
    const std::string& name = p.name();
    bool placeholder = false;
    // Placeholders are function nodes recognised by the start of their name; their own arguments
    // are ignored. A number or variable placeholder facing another kind of node falls through to
    // the plain name comparison below.
    if (startsWith(name, RuleTemplate::anyExpression)) {
        placeholder = true;
    } else if (startsWith(name, RuleTemplate::anyNumber) && e.isNumber()) {
        placeholder = true;
    } else if (startsWith(name, RuleTemplate::anyVariable) && e.isVariable()) {
        placeholder = true;
    } else if (startsWith(name, RuleTemplate::anyFunction)) {
        if (!e.isFunction()) return false;
        placeholder = true;
    }
    if (placeholder) {
        // A repeated placeholder must stand for equal subtrees: "__exp1 - __exp1" matches sin(2) -
        // sin(2) but not sin(2) - sin(3). The key is the full name, so __exp1 and __exp2 bind
        // separately.
        const auto it = bindings.find(name);
        if (it != bindings.end()) return *it->second == *expression;
        bindings.emplace(name, expression);
        return true;
    }
    if (!e.isFunction() || e.name() != name || e.arguments().size() != p.arguments().size()) return false;
    for (std::size_t i = 0; i < p.arguments().size(); ++i) {
        if (!match(e.arguments()[i], *p.arguments()[i], bindings)) return false;
    }
    return true;
}

// Builds a new tree and leaves the template untouched, as the rule reuses it. Nodes that come from
// the template keep ranges that point into the rule's text. A function whose name has no binding
// is kept as an ordinary call.
std::shared_ptr<Expression> RewriteRule::fillTemplate(const Expression& templateExpression,
                                                      const Bindings& bindings) {
    const Expression::Kind& kind = templateExpression.kind();
    if (!kind.isFunction()) return Expression::create(kind, templateExpression.range());
    const auto it = bindings.find(kind.name());
    // Creating a function node makes it the parent of its arguments, so the bound subtree is
    // copied: it may be used several times, and the matched tree must keep its own parent links.
    if (it != bindings.end()) return it->second->deepCopy();
    std::vector<std::shared_ptr<Expression>> arguments;
    arguments.reserve(kind.arguments().size());
    for (const std::shared_ptr<Expression>& argument : kind.arguments())
        arguments.push_back(fillTemplate(*argument, bindings));
    return Expression::create(kind.withArguments(std::move(arguments)), templateExpression.range());
}

// Returns the given pointer itself when the rule does not apply.
std::shared_ptr<Expression> RewriteRule::rewrite(const std::shared_ptr<Expression>& expression,
                                                 const Substitutions& substitutions,
                                                 const Evaluator& evaluator) const {
    Bindings bindings;
    if (!match(expression, *predicate_, bindings)) return expression;
    if (condition_) {
        const std::shared_ptr<Expression> filled = fillTemplate(*condition_, bindings);
        // A condition that cannot be evaluated counts as not met, so a division is not cancelled
        // unless its divisor is known to be non-zero.
        try {
            if (evaluator.evaluate(*filled, substitutions) == 0) return expression;
        } catch (const MathParserError&) {
            return expression;
        }
    }
    return fillTemplate(*template_, bindings);
}

// Built on first use and never destroyed, so the reference stays valid during program exit. Order
// matters, since a later rule sees what earlier ones produced in the same pass.
const std::vector<RewriteRule>& RewriteRule::defaultRules() {
    static const std::vector<RewriteRule>* const rules = [] {
        try {
            const std::optional<std::string> none;
            // "%" in two conditions is the remainder: those are parsed with a set in modulo mode.
            const auto modulo = std::make_shared<OperatorSet>(true);
            // Only the condition uses the modulo set. For nthroot(pow(x, 4), 4), 4 % 2 is 0 and
            // abs(x) results; with 3 in place of 4 the remainder is 1 and the result is x.
            const auto withRemainder = [&](const std::string& predicate, const std::string& condition,
                                           const std::string& templateText) {
                return RewriteRule(parseRulePart(predicate, OperatorSet::defaultSet()),
                                   parseRulePart(condition, modulo),
                                   parseRulePart(templateText, OperatorSet::defaultSet()));
            };
            return new std::vector<RewriteRule>{
                RewriteRule("0 + __exp1", none, "__exp1"),
                RewriteRule("__exp1 + 0", none, "__exp1"),
                RewriteRule("__exp1 + __exp1", none, "2 * __exp1"),
                RewriteRule("__exp1 - __exp1", none, "0"),
                RewriteRule("1 * __exp1", none, "__exp1"),
                RewriteRule("__exp1 * 1", none, "__exp1"),
                RewriteRule("__exp1 / 1", none, "__exp1"),
                RewriteRule("__exp1 * __exp1", none, "__exp1 ** 2"),
                RewriteRule("__num1 * __var1", none, "__var1 * __num1"),
                RewriteRule("0 * __exp1", none, "0"),
                RewriteRule("__exp1 * 0", none, "0"),
                RewriteRule("--__exp1", none, "__exp1"),
                RewriteRule("abs(-__exp1)", none, "abs(__exp1)"),
                RewriteRule("exp(__exp1) * exp(__exp2)", none, "exp(__exp1 + __exp2)"),
                RewriteRule("(__exp1 ** __exp3) * (__exp2 ** __exp3)", none, "(__exp1 * __exp2) ** __exp3"),
                RewriteRule("__exp1 ** 0", none, "1"),
                RewriteRule("__exp1 ** 1", none, "__exp1"),
                RewriteRule("sqrt(__exp1 ** 2)", none, "abs(__exp1)"),
                RewriteRule("dtor(rtod(__exp1))", none, "__exp1"),
                RewriteRule("rtod(dtor(__exp1))", none, "__exp1"),
                RewriteRule("__exp1 / __exp1", std::string("__exp1 != 0"), "1"),
                RewriteRule("(__exp1 * __exp2) / __exp2", std::string("__exp2 != 0"), "__exp1"),
                RewriteRule("(__exp2 * __exp1) / __exp2", std::string("__exp2 != 0"), "__exp1"),
                RewriteRule("__exp2 / (__exp2 * __exp1)", std::string("__exp2 != 0"), "1/__exp1"),
                RewriteRule("__exp2 / (__exp1 * __exp2)", std::string("__exp2 != 0"), "1/__exp1"),
                RewriteRule("nthroot(__exp1, 1)", none, "__exp1"),
                withRemainder("nthroot(pow(__exp1, __exp2), __exp2)", "__exp2 % 2 == 0", "abs(__exp1)"),
                withRemainder("nthroot(pow(__exp1, __exp2), __exp2)", "__exp2 % 2 == 1", "__exp1"),
                RewriteRule("abs(__exp1)", std::string("__exp1 >= 0"), "__exp1"),
            };
        } catch (const MathParserError& error) {
            foundation::fatalError(std::string("Default rewrite rule does not parse: ") + error.what());
        }
    }();
    return *rules;
}

const ExpressionRewriter& ExpressionRewriter::defaultRewriter() {
    static const ExpressionRewriter* const rewriter =
        new ExpressionRewriter(RewriteRule::defaultRules(), 256);
    return *rewriter;
}

std::shared_ptr<Expression> ExpressionRewriter::applyRule(const RewriteRule& rule,
                                                          const std::shared_ptr<Expression>& expression,
                                                          const Substitutions& substitutions,
                                                          const Evaluator& evaluator) {
    const std::shared_ptr<Expression> simplified = expression->simplify(substitutions, evaluator);
    std::shared_ptr<Expression> r = rule.rewrite(simplified, substitutions, evaluator);
    // The comparison is with the tree before simplifying, so folding alone counts as a change. The
    // arguments of a changed root wait for a later rule or pass.
    if (!(*r == *expression)) return r;
    if (!r->kind().isFunction()) return r;
    const std::vector<std::shared_ptr<Expression>>& arguments = r->kind().arguments();
    std::vector<std::shared_ptr<Expression>> results;
    results.reserve(arguments.size());
    bool unchanged = true;
    for (const std::shared_ptr<Expression>& argument : arguments) {
        // With the rule for "__exp1 + __exp1", sin(x + x) stays the same at the root, its argument
        // becomes 2 * x, and the call is rebuilt around it.
        results.push_back(applyRule(rule, argument, substitutions, evaluator));
        unchanged = unchanged && *results.back() == *argument;
    }
    if (unchanged) return r;
    return Expression::create(r->kind().withArguments(std::move(results)), r->range());
}

// With x unknown, x + x becomes 2 * x and then x * 2 in the first pass; the second pass changes
// nothing and ends the loop. An empty rule list returns the tree without even simplifying it.
std::shared_ptr<Expression>
ExpressionRewriter::rewriteExpression(const std::shared_ptr<Expression>& expression,
                                      const Substitutions& substitutions, const Evaluator& evaluator) const {
    // A maximum of 0 still allows one pass.
    const std::uint64_t limit = maxIterationCount_ == 0 ? 1 : maxIterationCount_;
    std::shared_ptr<Expression> current = expression;
    std::uint64_t count = 0;
    if (!rules_.empty()) {
        for (;;) {
            bool changed = false;
            for (const RewriteRule& rule : rules_) {
                std::shared_ptr<Expression> r = applyRule(rule, current, substitutions, evaluator);
                // Keeping the old pointer when the structure is equal lets an unchanged expression
                // come back as the same object.
                if (!(*r == *current)) {
                    current = std::move(r);
                    changed = true;
                }
            }
            if (!changed) break;
            // Only passes that changed something are counted.
            ++count;
            if (count >= limit) break;
        }
    }
    if (count >= maxIterationCount_) foundation::console::print("replacement limit reached");
    return current;
}
