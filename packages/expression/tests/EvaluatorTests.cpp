/*
 * Runs the evaluator end to end: a text is parsed, its function names are looked up in the
 * evaluator's function set, and the value, or the error kind and range, is compared. Rows built by
 * ok and fails go through expectRow, while registration errors are a separate exception type and
 * are caught in place. The tests build their own evaluators, so what they register stays local.
 * The exception is the copy of the default evaluator, which writes to a function set used by the
 * whole process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "packages/expression/Evaluator.hpp"
#include "packages/expression/tests/ExpressionTestSupport.hpp"

using namespace expression_testing;
using K = MathParserError::Kind;

TEST(EvaluatorTest, CaseSensitivityOfTheFunctionSet) {
    const Evaluator insensitive(false);
    EXPECT_EQ(evaluate("SIN(0)", insensitive), evaluate("sin(0)", insensitive));
    // Two bracketed values side by side become a call of the function implicitMultiply, so even
    // this product depends on how the set looks up names.
    EXPECT_EQ(evaluate("(2)(3)", insensitive), 6);
    EXPECT_EQ(evaluate("SUM(1, 2)", insensitive), 3);
    const Evaluator sensitive(true);
    expectRow(fails("SIN(0)", K::unknownFunction("SIN"), {0, 6}), sensitive);
    // The mixed-case name is not found when case counts. The range 1..5 runs from the 2 to the end
    // of the 3, because the outer brackets are dropped with the one-item groups.
    expectRow(fails("(2)(3)", K::unknownFunction("implicitMultiply"), {1, 5}), sensitive);
    expectRow(ok("∑(1, 2)", 3), sensitive);
    expectRow(ok("∑(1, 2)", 3), insensitive);
}

TEST(EvaluatorTest, RegistrationDuplicatesAndAliases) {
    Evaluator evaluator(false);
    const Function twice("twice", [](const EvaluationState& s) { return 2 * s.evaluateArgument(0); });
    evaluator.registerFunction(twice);
    EXPECT_EQ(evaluate("TWICE(4)", evaluator), 8);

    try {
        evaluator.registerFunction(Function("SIN", [](const EvaluationState&) { return 0.0; }));
        ADD_FAILURE() << "registered twice";
    } catch (const FunctionRegistrationError& error) {
        // The clash is found on the folded name, and the error carries "sin" although "SIN" was
        // passed.
        EXPECT_EQ(error, FunctionRegistrationError::functionAlreadyExists("sin"));
    }
    EXPECT_EQ(evaluate("sin(0)", evaluator), 0);
    // A clash on any of its names refuses the whole function.
    EXPECT_THROW(evaluator.registerFunction(Function(std::set<std::string>{"fresh", "cos"},
                                                     [](const EvaluationState&) { return 1.0; })),
                 FunctionRegistrationError);
    // "fresh" was free, but its partner "cos" was taken, so neither name may be left behind.
    expectRow(fails("fresh()", K::unknownFunction("fresh"), {0, 7}), evaluator);

    // An alias joins the existing registration instead of making a second one, which is why both
    // names show up in one names set below.
    evaluator.registerAlias("sine", "sin");
    EXPECT_EQ(evaluate("sine(1)", evaluator), std::sin(1.0));
    EXPECT_EQ(evaluator.functionSet()->registration("SINE")->names, (std::set<std::string>{"sin", "sine"}));
    // Other evaluators' function sets are their own.
    const Evaluator other(false);
    EXPECT_EQ(other.functionSet()->registration("sin")->names, std::set<std::string>{"sin"});
    EXPECT_EQ(other.functionSet()->evaluator("sine"), nullptr);
    EXPECT_EQ(other.functionSet()->evaluator("twice"), nullptr);
    try {
        evaluator.registerAlias("x", "nosuch");
        ADD_FAILURE() << "aliased a missing function";
    } catch (const FunctionRegistrationError& error) {
        EXPECT_EQ(error, FunctionRegistrationError::functionDoesNotExist("nosuch"));
    }
    try {
        evaluator.registerAlias("Cos", "sin");
        ADD_FAILURE() << "aliased over a function";
    } catch (const FunctionRegistrationError& error) {
        // Unlike registerFunction above, the alias error keeps the name as the caller wrote it.
        EXPECT_EQ(error, FunctionRegistrationError::functionAlreadyExists("Cos"));
    }

    // Copies share the function set: the shared evaluator learns what a copy registers.
    Evaluator copy = Evaluator::defaultEvaluator();
    // This name stays in the shared set after the test ends, so it has to be one that no other
    // test registers or expects to be missing.
    copy.registerFunction(
        Function("e2_registered_through_copy", [](const EvaluationState&) { return 42.0; }));
    EXPECT_EQ(evaluate("e2_registered_through_copy"), 42);
    // Mode and hooks stay with each copy.
    copy.setAngleMeasurementMode(Evaluator::AngleMode::degrees);
    EXPECT_EQ(Evaluator::defaultEvaluator().angleMeasurementMode(), Evaluator::AngleMode::radians);
}

TEST(EvaluatorTest, OverriderAndResolvers) {
    Evaluator evaluator(false);
    std::vector<std::string> asked;
    evaluator.setFunctionOverrider(
        [&asked](const std::string& name, const EvaluationState&) -> std::optional<double> {
            asked.push_back(name);
            if (name == "sin") return 7.0;
            return std::nullopt;
        });
    EXPECT_EQ(evaluate("sin(0) + cos(0)", evaluator), 8);
    // The overrider is asked before the registered functions, operators included, and an outer
    // call comes before its arguments. Here add and cos fall through on nullopt, so the sum is 7 +
    // cos(0) = 8.
    EXPECT_EQ(asked, (std::vector<std::string>{"add", "sin", "cos"}));

    std::vector<std::string> resolved;
    evaluator.setFunctionResolver(
        [&resolved](const std::string& name, const EvaluationState& state) -> std::optional<double> {
            resolved.push_back(name);
            if (name == "foo") return 10 + static_cast<double>(state.arguments.size());
            return std::nullopt;
        });
    // The resolver is asked about names the set lacks, so add and sqrt do not reach it. It gets
    // the folded name "foo" and one argument: 10 + 1, plus sqrt(4) = 2, makes 13.
    EXPECT_EQ(evaluate("FOO(1) + sqrt(4)", evaluator), 13);
    EXPECT_EQ(resolved, (std::vector<std::string>{"foo"}));
    // The error keeps the spelling of the text, not the folded form handed to the resolver.
    expectRow(fails("Bar(1)", K::unknownFunction("Bar"), {0, 6}), evaluator);

    evaluator.setVariableResolver([](const std::string& name) -> std::optional<double> {
        if (name == "y") return 5.0;
        return std::nullopt;
    });
    expectRow(ok("$y * 2", 10), evaluator);
    expectRow(fails("$z", K::unknownVariable("z"), {0, 2}), evaluator);
    // Substitutions come before the resolver.
    expectRow(ok("$y", 1), evaluator, {{"y", 1.0}});
}

TEST(EvaluatorTest, Substitutions) {
    const Evaluator evaluator(false);
    expectRow(ok("$x", 2), evaluator, {{"x", 2.0}});
    expectRow(ok("$x * 3", 21), evaluator, {{"x", std::int64_t{7}}});
    expectRow(ok("$x", 2), evaluator, {{"x", "1+1"}});
    // An expression used as a substitution sees the same substitutions as the outer text, so y = 3
    // gives 6.
    expectRow(ok("$x", 6), evaluator, {{"x", Expression::parse("$y * 2")}, {"y", 3.0}});
    // Variable names keep their case even in an evaluator that ignores case for functions.
    expectRow(fails("$x", K::unknownVariable("x"), {0, 2}), evaluator, {{"X", 2.0}});
    // The range refers to the substituted text "1+", where the plus sits at 1..2, and not to "$x".
    expectRow(fails("$x", missingRight(BuiltInOperator::add), {1, 2}), evaluator, {{"x", "1+"}});
    // A substitution that refers to itself fails instead of recursing without end.
    expectRow(fails("$x + 1", K::unknownVariable("x"), {0, 2}), evaluator, {{"x", "$x+1"}});
    // A cycle through two names is caught as well: a leads to b, and b leads back to a, which is
    // then reported as unknown.
    expectRow(fails("$a", K::unknownVariable("a"), {0, 2}), evaluator, {{"a", "$b"}, {"b", "$a"}});

    // Simplified substitutions.
    EXPECT_EQ(Substitution("2.5").simplified(evaluator).number(), 2.5);
    // The leading space keeps the text from counting as a bare number, so it is parsed into an
    // expression instead.
    EXPECT_TRUE(Substitution(" 2.5").simplified(evaluator).isExpression());
    // Text that does not parse stays a string, which leaves its error to be raised when it is
    // evaluated.
    EXPECT_EQ(Substitution("1+").simplified(evaluator).string(), "1+");
    EXPECT_EQ(Substitution(std::int64_t{3}).simplified(evaluator).number(), 3);
    // Constant parts are worked out while simplifying: the result is still an expression, but its
    // single node is the number 2.
    EXPECT_EQ(Substitution("1+1").simplified(evaluator).expression()->kind().numberValue(), 2);
    EXPECT_EQ(Substitution("1+1").substitutionValue(evaluator), 2);
}

TEST(EvaluatorTest, RandomStaysInItsBounds) {
    const Evaluator evaluator(false);
    for (int i = 0; i < 100; ++i) {
        const double unit = evaluate("random()", evaluator);
        EXPECT_TRUE(unit >= 0 && unit < 1);
        const double ten = evaluate("random(10)", evaluator);
        EXPECT_TRUE(ten >= 0 && ten < 10);
        const double range = evaluate("random(5, 10)", evaluator);
        EXPECT_TRUE(range >= 5 && range < 10);
    }
    // The upper bound is excluded, so an empty or reversed span has no value to return. It is
    // refused with the range of the whole call, as is a third argument.
    expectRow(fails("random(0)", K::invalidArguments(), {0, 9}), evaluator);
    expectRow(fails("random(-1)", K::invalidArguments(), {0, 10}), evaluator);
    expectRow(fails("random(3, 3)", K::invalidArguments(), {0, 12}), evaluator);
    expectRow(fails("random(1, 2, 3)", K::invalidArguments(), {0, 15}), evaluator);
}
