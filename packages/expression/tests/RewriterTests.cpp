#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "packages/expression/Evaluator.hpp"
#include "packages/expression/ExpressionRewriter.hpp"
#include "platform/testing/Testing.hpp"

namespace {

std::shared_ptr<Expression> rewritten(const std::string& text, const Substitutions& substitutions = {}) {
    return Expression::parse(text)->rewrite(substitutions, ExpressionRewriter::defaultRewriter(),
                                            Evaluator(false));
}

const std::string limitLine = "replacement limit reached";

} // namespace

TEST(RewriterTest, DefaultRules) {
    ASSERT_EQ(RewriteRule::defaultRules().size(), 29U);
    const struct {
        const char* text;
        const char* result;
    } rows[] = {
        {"$x + 0", "$x"},
        {"0 + $x", "$x"},
        {"$x + $x", "$x * 2.0"},
        {"$y + $y", "$y * 2.0"},
        {"$x + $y", "$x + $y"},
        {"$x - $x", "0.0"},
        {"--$x", "$x"},
        {"abs(-$x)", "abs($x)"},
        {"$x * $x", "$x ** 2.0"},
        {"2 * 3 + $x", "6.0 + $x"},
        {"$x / $x", "$x / $x"},
        {"nthroot(pow($x, 2), 2)", "abs($x)"},
        {"nthroot(pow($x, 3), 3)", "$x"},
        {"nthroot(pow($x, 4), 4)", "abs($x)"},
        {"nthroot(pow($x, 2.5), 2.5)", "nthroot($x ** 2.5, 2.5)"},
        {"nthroot($x, 1)", "$x"},
        {"2$x", "2.0 * $x"},
        {"exp($x) * exp($y)", "exp($x + $y)"},
        {"dtor(rtod($x))", "$x"},
        {"sqrt($x ** 2)", "abs($x)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(rewritten(row.text)->description(), row.result);
    }
    // 2$x is an implicit multiplication, which rules written with "*" do not match.
    EXPECT_EQ(rewritten("2$x")->kind().functionName(), "implicitMultiply");
    // A condition that holds through the substitutions lets rule 21 apply.
    EXPECT_EQ(rewritten("$x / $x", {{"x", 3.0}})->description(), "1.0");
}

TEST(RewriterTest, PassesAndTheLimitLine) {
    varnel_testing::ConsoleCapture console;
    const Evaluator evaluator(false);
    const auto plain = Expression::parse("$x + $y");
    EXPECT_EQ(ExpressionRewriter::defaultRewriter().rewriteExpression(plain, {}, evaluator), plain);
    EXPECT_EQ(rewritten("$x + 0")->description(), "$x");
    EXPECT_TRUE(console.lines().empty());

    // Empty rule lists change nothing and log nothing.
    const ExpressionRewriter empty({}, 5);
    EXPECT_EQ(empty.rewriteExpression(plain, {}, evaluator), plain);
    EXPECT_TRUE(console.lines().empty());

    // Limit 0: one pass at most, and the line always.
    const ExpressionRewriter zero(RewriteRule::defaultRules(), 0);
    EXPECT_EQ(zero.rewriteExpression(plain, {}, evaluator), plain);
    EXPECT_EQ(console.lines(), std::vector<std::string>{limitLine});

    // A NaN never equals itself: every pass changes, and the line comes once at the limit.
    const auto nan = Expression::create(
        Expression::Kind::function("add", {Expression::create(Expression::Kind::variable("x"), {}),
                                           Expression::create(Expression::Kind::number(std::nan("")), {})}),
        {});
    ExpressionRewriter custom(RewriteRule::defaultRules(), 256);
    custom.addRule(RewriteRule("__exp1 ** 3", std::nullopt, "__exp1 * __exp1 * __exp1"));
    EXPECT_EQ(custom.rules().size(), 30U);
    EXPECT_EQ(ExpressionRewriter::defaultRewriter().rules().size(), 29U);
    std::vector<std::string> before = console.lines();
    const auto result = custom.rewriteExpression(nan, {}, evaluator);
    EXPECT_TRUE(std::isnan(result->kind().arguments()[1]->kind().numberValue()));
    std::vector<std::string> after = console.lines();
    after.erase(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(before.size()));
    EXPECT_EQ(after, std::vector<std::string>{limitLine});
}

TEST(RewriterTest, SimplifyFoldsWhatCanBeComputed) {
    const Evaluator evaluator(false);
    const auto folded = Expression::parse("pi() + 1")->simplify({}, evaluator);
    EXPECT_EQ(folded->kind().numberValue(), 4.1415926535897931);
    const auto once = Expression::parse("$x + 1")->simplify({{"x", 2.0}}, evaluator);
    EXPECT_EQ(once->description(), "2.0 + 1.0");
    EXPECT_EQ(once->simplify({}, evaluator)->kind().numberValue(), 3);
    // A variable whose substitution is an expression takes its (simplified) shape.
    const auto shaped = Expression::parse("$x * 2")->simplify({{"x", "$y + 1"}}, evaluator);
    EXPECT_EQ(shaped->description(), "$y + 1.0 * 2.0");
    EXPECT_EQ(Expression::parse("1/0 + $x")->simplify({}, evaluator)->description(), "1.0 / 0.0 + $x");
}

// Only the engine's own errors leave a node unevaluated; any other failure reaches the caller.
TEST(RewriterTest, SimplifyPassesOnFailuresThatAreNotTheEngines) {
    Evaluator evaluator(false);
    evaluator.registerFunction(Function(
        "boom", [](const EvaluationState&) -> double { throw std::runtime_error("not an engine error"); }));
    EXPECT_EQ(Expression::parse("boom(1/0)")->simplify({}, evaluator)->description(), "boom(1.0 / 0.0)");
    EXPECT_THROW(Expression::parse("boom(1)")->simplify({}, evaluator), std::runtime_error);
    const RewriteRule rule("__exp1 + 0", std::string("boom(__exp1)"), "__exp1");
    EXPECT_THROW(rule.rewrite(Expression::parse("$x + 0"), {}, evaluator), std::runtime_error);
}

TEST(RewriterTest, RuleStringsThatDoNotParse) {
    try {
        RewriteRule("__exp1 +", std::nullopt, "__exp1");
        ADD_FAILURE() << "parsed";
    } catch (const MathParserError& error) {
        EXPECT_EQ(error.kind(),
                  MathParserError::Kind::missingRightOperand(Operator::make(BuiltInOperator::add)));
    }
}

// Rewriting copies what it binds, so the caller's tree keeps its parent links: a percentage there
// still finds its sum, whether or not the rewritten tree is kept.
TEST(RewriterTest, RewritingLeavesTheCallersTreeAndItsPercentagesAlone) {
    const Evaluator evaluator(false);
    const auto tree = Expression::parse("200+5%");
    const RewriteRule wrap("__exp1", std::nullopt, "abs(__exp1)");
    {
        const auto result = wrap.rewrite(tree, {}, evaluator);
        EXPECT_EQ(result->description(), "abs(200.0 + 5.0%)");
        EXPECT_EQ(evaluator.evaluate(*result), 210);
    }
    EXPECT_EQ(evaluator.evaluate(*tree), 210);
    const auto percentNode = tree->kind().arguments()[1];
    EXPECT_EQ(percentNode->parent(), tree);

    // The other way round: the rewritten tree stands on its own once the caller's tree is gone.
    std::shared_ptr<Expression> kept;
    {
        const auto source = Expression::parse("200−5%");
        kept = wrap.rewrite(source, {}, evaluator);
    }
    EXPECT_EQ(evaluator.evaluate(*kept), 190);
    // The same holds for whole rewrites and for substituted expressions.
    const auto substitution = Expression::parse("$u+10%");
    const auto simplified = Expression::parse("$s * 1")->rewrite(
        {{"s", substitution}}, ExpressionRewriter::defaultRewriter(), evaluator);
    EXPECT_EQ(simplified->description(), "$u + 10.0%");
    EXPECT_EQ(evaluator.evaluate(*simplified, {{"u", 100.0}}), 110);
    EXPECT_EQ(substitution->kind().arguments()[1]->parent(), substitution);
}
