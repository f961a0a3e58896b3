/*
 * Checks expression trees as objects: how they print, compare, link to their parents and are
 * freed, and how parsing treats operator sets and very long texts. Most checks parse a text and
 * look at the nodes, while create builds nodes directly where a given kind or depth is needed. The
 * default operator set is one object for the whole process, and parsing with it switches it to
 * percent mode, so tests must set its mode themselves before relying on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "packages/expression/Evaluator.hpp"
#include "packages/expression/Expression.hpp"
#include "packages/expression/MathParserError.hpp"

// Descriptions are for reading, not for parsing back: brackets are lost, so "(1+2)**3" and
// "1+2**3" print alike. A built-in operator prints in operator form when its argument count fits,
// which is why add with three arguments falls back to the call form.
TEST(ExpressionTest, Descriptions) {
    const struct {
        const char* text;
        const char* description;
    } rows[] = {
        {"√4", "√4.0"},
        {"5!", "5.0!"},
        {"10%", "10.0%"},
        {"sin(1, 2)", "sin(1.0, 2.0)"},
        {"add(1, 2)", "1.0 + 2.0"},
        {"add(1, 2, 3)", "add(1.0, 2.0, 3.0)"},
        {"(1+2)**3", "1.0 + 2.0 ** 3.0"},
        {"1+2**3", "1.0 + 2.0 ** 3.0"},
        {"-$x", "-$x"},
        {"0.1+2.5e-7", "0.1 + 2.5e-07"},
        {"3×4÷2−1", "3.0 * 4.0 / 2.0 - 1.0"},
        {"1e300*1e300", "1e+300 * 1e+300"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Expression::parse(row.text)->description(), row.description);
    }
    // A name that cannot follow a plain "$" is put in quotes instead.
    EXPECT_EQ(Expression::create(Expression::Kind::variable("a b"), {})->description(), "\"a b\"");
    EXPECT_EQ(Expression::create(Expression::Kind::variable("x"), {})->description(), "$x");
    EXPECT_EQ(Expression::create(Expression::Kind::number(std::numeric_limits<double>::infinity()), {})
                  ->description(),
              "inf");
    EXPECT_EQ(Expression::create(Expression::Kind::number(-0.0), {})->description(), "-0.0");
}

TEST(ExpressionTest, StructuralEqualityAndParents) {
    // The nodes of these two texts have different ranges, so equality must leave ranges out.
    EXPECT_TRUE(*Expression::parse("1+2") == *Expression::parse("1 + 2"));
    EXPECT_FALSE(*Expression::parse("1+2") == *Expression::parse("2+1"));
    EXPECT_FALSE(*Expression::create(Expression::Kind::number(1), {}) ==
                 *Expression::create(Expression::Kind::variable("1"), {}));
    EXPECT_FALSE(*Expression::parse("f(1)") == *Expression::parse("f(1, 2)"));
    // Numbers compare with the rules of double: both zeros are equal, and a NaN node differs even
    // from itself.
    EXPECT_TRUE(*Expression::parse("0") == *Expression::create(Expression::Kind::number(-0.0), {}));
    const auto nan = Expression::create(Expression::Kind::number(std::nan("")), {});
    EXPECT_FALSE(*nan == *nan);

    const auto sum = Expression::parse("2+3");
    EXPECT_EQ(sum->parent(), nullptr);
    ASSERT_EQ(sum->kind().functionName(), "add");
    for (const auto& argument : sum->kind().arguments())
        EXPECT_EQ(argument->parent(), sum);
    // An inner node held alone loses its parent when the root goes away, and stays valid.
    std::shared_ptr<Expression> inner;
    {
        const auto other = Expression::parse("2+3");
        // Ownership runs from parent to child. Holding this child does not keep the root alive, so
        // the way back to the parent must be a link that does not own.
        inner = other->kind().arguments()[0];
        EXPECT_EQ(inner->parent(), other);
    }
    EXPECT_EQ(inner->parent(), nullptr);
    EXPECT_EQ(inner->kind().numberValue(), 2);
}

TEST(ExpressionTest, ParseForcesPercentModeOnTheSharedSetOnly) {
    auto shared = OperatorSet::defaultSet();
    shared->setInterpretsPercentSignAsModulo(true);
    // The mode is switched before the text is parsed, so even a parse that fails on empty text
    // leaves the shared set in percent mode.
    EXPECT_THROW(Expression::parse(""), MathParserError);
    EXPECT_FALSE(shared->interpretsPercentSignAsModulo());

    // A caller's own set is used as it is, and the shared set (which another thread may be using)
    // is left alone.
    shared->setInterpretsPercentSignAsModulo(true);
    const auto privateSet = std::make_shared<OperatorSet>(true);
    const auto tree = Expression::parse("7%4", privateSet);
    EXPECT_EQ(tree->kind().functionName(), "mod");
    EXPECT_EQ(tree->kind().arguments().size(), 2U);
    EXPECT_TRUE(shared->interpretsPercentSignAsModulo());
    // Passing the shared set explicitly makes no difference: it is recognised as the shared one
    // and switched before "7%" is read.
    EXPECT_EQ(Expression::parse("7%", shared)->kind().functionName(), "percent");
    EXPECT_FALSE(shared->interpretsPercentSignAsModulo());
}

TEST(ExpressionTest, DeepTreesTearDownWithoutRecursion) {
    // Far deeper than any parse allows: built by hand, freed without exhausting the stack.
    auto node = Expression::create(Expression::Kind::number(1), {});
    // The leaf counts as one level and each wrap adds one, which gives 200001.
    for (int i = 0; i < 200000; ++i)
        node = Expression::create(Expression::Kind::function("negate", {node}), {});
    EXPECT_EQ(node->depth(), 200001U);
    // Evaluation refuses it rather than recursing that deep.
    EXPECT_THROW(Evaluator(false).evaluate(*node), MathParserError);
    // Dropping the last owner here frees the whole chain inside the test. A destructor that called
    // itself for its child would need a stack frame for each of the 200001 levels.
    node.reset();
}

// Long texts are first walked without making a tree, so one too deep fails before most of it is
// made; the error must be the one a full build meets first, kind and range alike.
TEST(HostileParseTest, LongTextsFailWithTheErrorAFullBuildMeetsFirst) {
    auto repeated = [](std::string_view part, std::size_t times) {
        std::string out;
        out.reserve(part.size() * times);
        for (std::size_t i = 0; i < times; ++i)
            out += part;
        return out;
    };
    // The parse's error as the developer's text (kind and range), or "parsed".
    auto outcome = [](const std::string& text) -> std::string {
        try {
            Expression::parse(text);
            return "parsed";
        } catch (const MathParserError& error) {
            return error.what();
        }
    };
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    // Trees of 1001 levels are refused, and the range is the first subtree that reaches that
    // depth. In "sum" that is "1" and 1000 times "+1", so 0..<2001; in "products in a sum" it is
    // 1000 products joined by 999 additions, 999 + 2 levels in 3999 characters. Brackets stop
    // earlier, at the 257th open one: position 256, or 4 * 256 = 1024 for "sin(". The last "+" of
    // the lone percent row sits at 3 + 3 * 4000 = 12003, and its missing operand comes before the
    // depth error. "deep enough" stays near 413 levels.
    const Case cases[] = {
        {"percent chain", "100" + repeated("+5%", 4000), "invalidFormat at 0..<3000"},
        {"sum", "1" + repeated("+1", 5000), "invalidFormat at 0..<2001"},
        {"sum ending in an operator", "1" + repeated("+1", 5000) + "+", "invalidFormat at 0..<2001"},
        {"percent chain ending in a lone percent", "100" + repeated("+5%", 4000) + "+%",
         "missingLeftOperand(add) at 12003..<12004"},
        {"lone percent first", "%" + repeated("+1", 5000), "missingLeftOperand(percent) at 0..<1"},
        {"products in a sum", repeated("2\u00D73+", 3000) + "1", "invalidFormat at 0..<3999"},
        {"power tower", "2" + repeated("^2", 5000), "invalidFormat at 0..<2001"},
        {"prefix minus chain", repeated("-", 9000) + "1", "invalidFormat at 8000..<9001"},
        {"postfix chain", "3" + repeated("!", 9000), "invalidFormat at 0..<2001"},
        {"nested brackets", repeated("(", 1200) + "1" + repeated(")", 1200) + repeated("+1", 3000),
         "invalidFormat at 256..<257"},
        {"nested calls", repeated("sin(", 1100) + "1" + repeated(")", 1100) + repeated("+1", 3000),
         "invalidFormat at 1024..<1027"},
        {"deep enough", repeated("(" + repeated("1+", 400) + "1)+", 12) + "1", "parsed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome(c.text), c.expected);
    }
}
