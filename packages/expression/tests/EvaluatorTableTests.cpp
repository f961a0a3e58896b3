// Text to value, or to an error kind and range: the calculator's arithmetic end to end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "packages/expression/Evaluator.hpp"
#include "packages/expression/tests/ExpressionTestSupport.hpp"

using namespace expression_testing;
using K = MathParserError::Kind;

namespace {

const double inf = std::numeric_limits<double>::infinity();
// NaN is unequal even to itself, so rows expecting it cannot be checked with a plain ==.
const double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Each row gives a text and either its value or the error kind with its half-open character range.
// The range names the failing part, not the whole text: "1+7/0" expects 2..<5, the division alone.
// Errors for something absent have an empty range where it was expected, as 2..<2 for "(1".
TEST(EvaluatorTableTest, TextToValueOrError) {
    // A percentage beside + or − is taken of the left operand: "200+5%" is 200 + 0.05 × 200 = 210,
    // and "50%+10%" is 0.5 + 0.1 × 0.5 = 0.55. In products, and as a function argument, it is just
    // a hundredth, so "200×5%" is 10. Bitwise operands lose their fraction first: and(6.9, 3.9) is
    // 6 & 3 = 2. "if" leaves the branch not taken unevaluated, so an unknown $q there does no
    // harm, while "0 && $q" still evaluates its right side and fails.
    const std::vector<Row> rows = {
        // Trees and precedence
        ok("2+3*4", 14),
        ok("2-3-4", -5),
        ok("-√4", -2),
        ok("√-4", notANumber),
        ok("2**-3", 0.125),
        ok("3!**2", 36),
        ok("2**3**2", 64), // the power operator is left-associative
        ok("(2**3)**2", 64),
        ok("2**(3**2)", 512),
        ok("2(3)", 6),
        ok("(2)(3)", 6),
        ok("1½", 1.5),
        ok("2²", 4),
        ok("+5", 5),
        ok("((5))", 5),
        ok("1234.56×7−89÷3+5%", (1234.56 * 7 - 89.0 / 3) + 5.0 / 100 * (1234.56 * 7 - 89.0 / 3)),
        // Percent of the enclosing sum or difference
        ok("200+5%", 210),
        ok("200−5%", 190),
        ok("200×5%", 10),
        ok("200÷5%", 4000),
        ok("5%", 0.05),
        ok("5%+200", 200.05),
        ok("50%+10%", 0.55),
        ok("200+5%+1", 211),
        ok("sum(200, 5%)", 200.05),
        ok("ADD(200, 5%)", 200.05),
        // Factorials
        ok("5!", 120),
        ok("20!", 2432902008176640000.0),
        ok("21!", 5.109094217170944e19),
        ok("28!", 3.0488834461171384e29),
        ok("170!", 7.257415615307994e306),
        ok("171!", inf),
        ok("0!", 1),
        ok("1!", 1),
        ok("0.5!", std::tgamma(1.5)),
        ok("(-1)!", inf),
        ok("(-2)!", notANumber),
        ok("factorial2(7)", 105),
        ok("factorial2(8)", 384),
        ok("factorial2(1)", 1),
        ok("5!!", 15),
        fails("factorial2(0)", K::invalidArguments(), {0, 13}),
        fails("factorial2(2.5)", K::invalidArguments(), {0, 15}),
        fails("factorial2(-3)", K::invalidArguments(), {0, 14}),
        // Division and roots
        fails("7/0", K::divideByZero(), {0, 3}),
        fails("1+7/0", K::divideByZero(), {2, 5}),
        ok("mod(7, 0)", notANumber),
        ok("mod(-7, 3)", -1),
        ok("mod(7, -3)", 1),
        ok("cuberoot(-8)", -2),
        ok("nthroot(-27, 3)", -3),
        ok("nthroot(-16, 2)", notANumber),
        ok("nthroot(16, -2)", 0.25),
        fails("nthroot(8, 0)", K::divideByZero(), {0, 13}),
        // Bitwise, with out-of-range operands refused
        ok("and(6, 3)", 2),
        ok("or(6, 3)", 7),
        ok("xor(6, 3)", 5),
        ok("not(5)", -6),
        ok("and(6.9, 3.9)", 2),
        ok("and(-5.9, -1)", -5),
        ok("lshift(1, 3)", 8),
        ok("lshift(1, 63)", -9223372036854775808.0),
        ok("lshift(1, 64)", 0),
        ok("lshift(8, -2)", 2),
        ok("lshift(-8, -100)", -1),
        ok("rshift(-16, 2)", -4),
        ok("rshift(-1, 100)", -1),
        ok("rshift(1, 100)", 0),
        ok("rshift(1, -3)", 8),
        ok("rshift(1, -64)", 0),
        ok("and(-9223372036854775808, 1)", 0),
        fails("and(1e19, 1)", K::invalidArguments(), {0, 12}),
        fails("and(9223372036854775808, 1)", K::invalidArguments(), {0, 27}),
        fails("and(sqrt(-1), 1)", K::invalidArguments(), {0, 16}),
        fails("not(exp(1000))", K::invalidArguments(), {0, 14}),
        fails("lshift(1, -exp(1000))", K::invalidArguments(), {0, 21}),
        // Statistics
        ok("median(3, 1, 2)", 2),
        ok("median(4, 1, 3, 2)", 2.5),
        ok("stddev(2, 4, 6)", 1.632993161855452),
        ok("average(1, 2, 3, 4)", 2.5),
        ok("min(exp(1000))", 1.7976931348623157e308),
        ok("count(1/0, $q)", 2),
        fails("median(5)", K::invalidArguments(), {0, 9}),
        fails("add(1, 2, 3)", K::invalidArguments(), {0, 12}),
        fails("sin(1, $q)", K::invalidArguments(), {0, 10}),
        ok("trunc(-2.5)", -3),
        // Logic, with a lazy "if"
        ok("if(0, $q, 2)", 2),
        ok("if(1, 7, $q)", 7),
        ok("if(sqrt(-1), 7, $q)", 7),
        fails("0 && $q", K::unknownVariable("q"), {5, 7}),
        fails("if(1, $q, 7)", K::unknownVariable("q"), {6, 8}),
        ok("sqrt2 × sqrt2 == 2", 0),
        ok("1 == 1.0", 1),
        ok("0.5 + 0.25 = 0.75", 1),
        ok("3 > 2 && 2 >= 2", 1),
        ok("!0", 1),
        ok("true + yes", 2),
        ok("pi", 3.1415926535897931),
        ok("π", 3.1415926535897931),
        fails("l_if(1, 2)", K::invalidArguments(), {0, 10}),
        fails("pi(2)", K::invalidArguments(), {0, 5}),
        // Parse errors and their ranges
        fails("", K::emptyGroup(), {0, 0}),
        fails("   ", K::emptyGroup(), {0, 0}),
        fails("()", K::emptyGroup(), {0, 2}),
        fails("(1", K::missingCloseParenthesis(), {2, 2}),
        fails("1)", K::missingOpenParenthesis(), {1, 2}),
        fails("f(1,,2)", K::emptyFunctionArgument(), {4, 4}),
        fails("f(,1)", K::emptyFunctionArgument(), {2, 2}),
        fails("f(1", K::missingCloseParenthesis(), {3, 3}),
        fails("/", missingLeft(BuiltInOperator::divide), {0, 1}),
        fails("5/", missingRight(BuiltInOperator::divide), {1, 2}),
        fails("-", missingRight(BuiltInOperator::unaryMinus), {0, 1}),
        fails("1+", missingRight(BuiltInOperator::add), {1, 2}),
        fails("f(1)", K::unknownFunction("f"), {0, 4}),
        fails("$x", K::unknownVariable("x"), {0, 2}),
    };
    // One evaluator serves all rows; its settings stay the same because it is const.
    const Evaluator evaluator(false);
    for (const Row& row : rows)
        expectRow(row, evaluator);
}

// The mode converts arguments of trigonometric functions and results of their inverses: sin(90) is
// 1 and asin(1) is 90. Hyperbolic functions are left alone, which is why sinh(1) is compared with
// std::sinh(1.0). sin(180) is a tiny number instead of 0 because a double cannot hold π exactly.
TEST(EvaluatorTableTest, DegreesMode) {
    Evaluator evaluator(false);
    evaluator.setAngleMeasurementMode(Evaluator::AngleMode::degrees);
    const std::vector<Row> rows = {
        ok("sin(90)", 1),
        ok("sin(180)", 1.2246467991473532e-16),
        ok("asin(1)", 90),
        ok("atan2(1, 0)", 90),
        ok("versin(180)", 2),
        ok("crd(180)", 2),
        ok("dtor(180)", 3.141592653589793),
        ok("sinh(1)", std::sinh(1.0)),
        ok("haversin(180)", 1),
        fails("csc(0)", K::divideByZero(), {0, 6}),
        fails("acotan(0)", K::divideByZero(), {0, 9}),
    };
    for (const Row& row : rows)
        expectRow(row, evaluator);

    // Switches the same evaluator back, so a mode that stuck would show. sin(90) now means 90
    // radians, while the degree sign still converts by itself: 30° is π/6, about 0.5236.
    evaluator.setAngleMeasurementMode(Evaluator::AngleMode::radians);
    expectRow(ok("sin(90)", 0.8939966636005579), evaluator);
    expectRow(ok("sin(30°)", std::sin(0.5235987755982988)), evaluator);
}

TEST(EvaluatorTableTest, DeepInputFailsInsteadOfCrashing) {
    const Evaluator evaluator(false);
    const std::string nested = std::string(5000, '(') + "1" + std::string(5000, ')');
    // Positions 0 to 255 hold the first 256 brackets, so the error names the 257th, the first one
    // too deep.
    expectRow(fails(nested, K::invalidFormat(), {256, 257}), evaluator);
    // Chains that nest without brackets.
    std::string sum = "1";
    // Addition groups to the left, so every further "+1" puts the whole sum before it one level
    // deeper, without any brackets.
    for (int i = 0; i < 5000; ++i)
        sum += "+1";
    EXPECT_THROW(evaluate(sum, evaluator), MathParserError);
    // Prefix and postfix chains nest as well. "5!!" is one double factorial, so the 5000 marks
    // pair up, yet 2500 levels are still too many. These checks ask for the error type alone; the
    // next test pins ranges.
    EXPECT_THROW(evaluate("2**" + std::string(5000, '-') + "2", evaluator), MathParserError);
    EXPECT_THROW(evaluate("2" + std::string(5000, '!'), evaluator), MathParserError);
    // Within the limits everything evaluates.
    std::string moderate = "1";
    // 998 additions to the first 1 make 999 ones, hence the value 999.
    for (int i = 0; i < 998; ++i)
        moderate += "+1";
    EXPECT_EQ(evaluate(moderate, evaluator), 999);
    expectRow(ok(std::string(200, '(') + "1" + std::string(200, ')'), 1), evaluator);
}

// Far past the depth limit: answered with its error, which names the node that goes too deep.
TEST(EvaluatorTableTest, HugeInputsAnswerWithTheirError) {
    const Evaluator evaluator(false);
    // The range 99000..<100001 holds 1000 minus signs and the 5, so the error names the innermost
    // part that nests 1000 operators, not the whole text.
    expectRow(fails(std::string(100000, '-') + "5", K::invalidFormat(), {99000, 100001}), evaluator);
    std::string sum = "1";
    // The length grows by two from 1, so the loop ends at 1000001 characters, which is 500000
    // additions.
    while (sum.size() < 1000000)
        sum += "+1";
    // The same limit seen from the other side: in a left-grouped sum the deepest part is at the
    // beginning, and 2001 characters are the first 1 with 1000 additions.
    expectRow(fails(sum, K::invalidFormat(), {0, 2001}), evaluator);
    // A stray bracket at the very end is found before the depth.
    expectRow(fails(sum + ")", K::missingOpenParenthesis(), {sum.size(), sum.size() + 1}), evaluator);
}

// Every "+1%" needs the sum before it twice, as left operand and as base of the percentage. The
// test counts function calls to make sure that sum is computed once and reused.
TEST(EvaluatorTableTest, PercentChainEvaluatesEachNodeOnce) {
    std::string text = "1";
    for (int i = 0; i < 30; ++i)
        text += "+1%";
    // The rule's own value, computed step by step: each term adds 1% of the sum before it.
    double expected = 1;
    // Follows the rule by hand: 1 becomes 1.01, then 1.01 + 0.0101 = 1.0201, and so on.
    for (int i = 0; i < 30; ++i)
        expected += expected / 100;
    // Re-evaluating the left operand for every percentage would call functions 2^30 times.
    Evaluator evaluator(false);
    int calls = 0;
    // Returning no value lets the built-in function run, so the hook counts calls without changing
    // results.
    evaluator.setFunctionOverrider(
        [&calls](const std::string&, const EvaluationState&) -> std::optional<double> {
            // Cuts a runaway evaluation short, so a regression fails quickly instead of running
            // through about a billion calls.
            if (++calls > 1000) throw std::runtime_error("exponential evaluation");
            return std::nullopt;
        });
    // Allows a few units in the last place, as the evaluator may round its steps differently from
    // the loop above.
    EXPECT_DOUBLE_EQ(evaluate(text, evaluator), expected);
    // 60 is 30 additions plus 30 percentages, each called once; plain numbers call nothing.
    EXPECT_EQ(calls, 60);
}
