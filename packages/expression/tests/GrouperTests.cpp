/*
 * Tests the two steps between tokens and a finished tree: the grouper nests tokens by brackets and
 * calls, and the expressionizer orders each group by precedence. Grouped tokens are turned into
 * short strings by shape, so a row can state a whole structure, and ranges are checked apart from
 * it. Error rows catch the exception and compare kind and range. Two cases pass a resolver with
 * its options turned off, because the default options would fill in the missing call or
 * multiplication.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "packages/expression/Expressionizer.hpp"
#include "packages/expression/TokenGrouper.hpp"
#include "packages/expression/tests/ExpressionTestSupport.hpp"

namespace {

// A compact picture of a grouped tree: numbers, $variables, operator function names, f[args], {items}.
std::string shape(const GroupedToken& token) {
    const GroupedToken::Kind& kind = token.kind();
    auto list = [](const std::vector<GroupedToken>& items) {
        std::string out;
        for (std::size_t i = 0; i < items.size(); ++i)
            out += (i ? " " : "") + shape(items[i]);
        return out;
    };
    switch (kind.kindCase()) {
    case GroupedToken::Kind::Case::number: {
        // std::to_string gives "5.000000", and the cut at the point leaves "5". Fractions are
        // lost, so the rows use whole numbers.
        std::string text = std::to_string(kind.numberValue());
        return text.substr(0, text.find('.'));
    }
    case GroupedToken::Kind::Case::variable:
        return "$" + kind.name();
    case GroupedToken::Kind::Case::operator_:
        // The function name tells apart operators that share a spelling, such as multiply and
        // implicitMultiply.
        return kind.resolvedOperator()->function();
    case GroupedToken::Kind::Case::function:
        return kind.name() + "[" + list(kind.items()) + "]";
    case GroupedToken::Kind::Case::group:
        return "{" + list(kind.items()) + "}";
    }
    return "?";
}

GroupedToken grouped(const std::string& text) {
    return TokenGrouper(text).group();
}

} // namespace

TEST(TokenGrouperTest, GroupsCallsAndBracketsAndSimplifies) {
    // The shared operator set outlives each test, so its mode is put in a known state first.
    OperatorSet::defaultSet()->setInterpretsPercentSignAsModulo(false);
    EXPECT_EQ(shape(grouped("((5))")), "5");
    // A group of one item is replaced by the item, which keeps its own range, so the brackets
    // around the 5 are not counted.
    EXPECT_EQ(grouped("((5))").range(), (TextRange{2, 3}));
    EXPECT_EQ(shape(grouped("f()")), "f[]");
    // One trailing comma is accepted and adds no argument.
    EXPECT_EQ(shape(grouped("f(1,)")), "f[1]");
    EXPECT_EQ(shape(grouped("f(1, 2+3)")), "f[1 {2 add 3}]");
    // Outside a call the comma is an ordinary operator and stays in the group as an item.
    EXPECT_EQ(shape(grouped("(1,2)")), "{1 comma 2}");
    EXPECT_EQ(shape(grouped("2(3+$x)")), "{2 implicitMultiply {3 add $x}}");
    EXPECT_EQ(shape(grouped("pi")), "pi[]");
    const GroupedToken call = grouped("sin(1+2)*3");
    EXPECT_EQ(shape(call), "{sin[{1 add 2}] multiply 3}");
    // The call covers its name and both brackets, 0..8, while its argument "1+2" starts after the
    // open bracket and covers 4..7.
    EXPECT_EQ(call.kind().items()[0].range(), (TextRange{0, 8}));
    EXPECT_EQ(call.kind().items()[0].kind().items()[0].range(), (TextRange{4, 7}));
    EXPECT_EQ(call.range(), (TextRange{0, 10}));
}

TEST(TokenGrouperTest, ErrorsWithTheirRanges) {
    using K = MathParserError::Kind;
    // Something missing is reported as an empty range at the place where it should stand: in
    // "f(1,,2)" that is 4..4, between the commas. Something present but wrong is covered in full,
    // like the stray bracket in "1)" or both brackets of "()".
    const struct {
        const char* text;
        K kind;
        TextRange range;
    } rows[] = {
        {"", K::emptyGroup(), {0, 0}},
        {"()", K::emptyGroup(), {0, 2}},
        {"1+()", K::emptyGroup(), {2, 4}},
        {"(1", K::missingCloseParenthesis(), {2, 2}},
        {"(", K::missingCloseParenthesis(), {1, 1}},
        {"1)", K::missingOpenParenthesis(), {1, 2}},
        {"f(1,,2)", K::emptyFunctionArgument(), {4, 4}},
        {"f(,1)", K::emptyFunctionArgument(), {2, 2}},
        {"f(1", K::missingCloseParenthesis(), {3, 3}},
        {"f(", K::missingCloseParenthesis(), {2, 2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        try {
            grouped(row.text);
            ADD_FAILURE() << "no error";
        } catch (const MathParserError& error) {
            EXPECT_EQ(error.kind(), row.kind);
            EXPECT_EQ(error.range(), row.range);
        }
    }
    // A function name that no bracket follows, with argument-less calls not allowed.
    try {
        TokenGrouper(TokenResolver("sin 2", OperatorSet::defaultSet(), TokenResolverOptions::none())).group();
        ADD_FAILURE() << "no error";
    } catch (const MathParserError& error) {
        EXPECT_EQ(error.kind(), K::missingOpenParenthesis());
        // The empty range lies directly after "sin", where the open bracket was expected.
        EXPECT_EQ(error.range(), (TextRange{3, 3}));
    }
}

// Errors are found on the groups as written; groups of one item are tidied away only afterwards.
TEST(TokenGrouperTest, MissingCloseBracketCountsOneItemGroupsAsWritten) {
    using K = MathParserError::Kind;
    // In "((5)" the inner group covers 1..4, so the missing bracket belongs at 4. Had the group
    // been replaced by its 5 first, the answer would be 3.
    const struct {
        const char* text;
        TextRange range;
    } rows[] = {
        {"((5)", {4, 4}},          // at the end of "(5)", not of "5"
        {"(((5))", {6, 6}},        //
        {"f((5)", {5, 5}},         // inside a call: the end of its last argument "(5)"
        {"f(1, (2)", {8, 8}},      //
        {"sin((2)+(3)", {11, 11}}, // an argument of several items ends with its last one as written
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Both ways in must report the same error, so each row runs through the grouper alone and
        // through a full parse.
        for (const auto& fails : {std::function<void()>([&] { grouped(row.text); }),
                                  std::function<void()>([&] { Expression::parse(row.text); })}) {
            try {
                fails();
                ADD_FAILURE() << "no error";
            } catch (const MathParserError& error) {
                EXPECT_EQ(error.kind(), K::missingCloseParenthesis());
                EXPECT_EQ(error.range(), row.range);
            }
        }
    }
    // A group spans its items as written; an item left alone by tidying keeps its own range.
    const GroupedToken call = grouped("f((5)+1)");
    const GroupedToken& argument = call.kind().items()[0];
    EXPECT_EQ(shape(argument), "{5 add 1}");
    // The argument starts at the inner open bracket, position 2, although its first item now
    // starts at 3.
    EXPECT_EQ(argument.range(), (TextRange{2, 7}));
    EXPECT_EQ(argument.kind().items()[0].range(), (TextRange{3, 4}));
}

// Powers group from the left, so "2**3**2" is (2**3)**2, and they bind tighter than a minus in
// front. The hidden addition in "1½²" binds tighter still, so one and a half is squared as a
// whole. Unary plus leaves no node.
TEST(ExpressionizerTest, TreesFollowPrecedenceAndAssociativity) {
    const struct {
        const char* text;
        const char* tree;
    } rows[] = {
        {"2+3*4", "add(2.0, multiply(3.0, 4.0))"},
        {"2-3-4", "subtract(subtract(2.0, 3.0), 4.0)"},
        {"-√4", "negate(sqrt(4.0))"},
        {"√-4", "sqrt(negate(4.0))"},
        {"2**-3", "pow(2.0, negate(3.0))"},
        {"3!**2", "pow(factorial(3.0), 2.0)"},
        {"50+10%", "add(50.0, percent(10.0))"},
        {"2**3**2", "pow(pow(2.0, 3.0), 2.0)"},
        {"-2**2", "negate(pow(2.0, 2.0))"},
        {"+5", "5.0"},
        {"(1,2)", "comma(1.0, 2.0)"},
        {"2x", "implicitMultiply(2.0, x())"},
        {"1½²", "pow(add(1.0, 0.5), 2.0)"},
    };
    // Function form everywhere, to read the tree's shape.
    std::function<std::string(const Expression&)> form = [&](const Expression& e) -> std::string {
        if (!e.kind().isFunction()) return e.description();
        std::string out = e.kind().name() + "(";
        for (std::size_t i = 0; i < e.kind().arguments().size(); ++i)
            out += (i ? ", " : "") + form(*e.kind().arguments()[i]);
        return out + ")";
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(form(*Expression::parse(row.text)), row.tree);
    }
    const auto tree = Expression::parse("2+3*4");
    EXPECT_EQ(tree->range(), (TextRange{0, 5}));
    EXPECT_EQ(tree->kind().arguments()[1]->range(), (TextRange{2, 5}));
    // With the plus gone, the remaining node keeps the range of the 5 alone.
    EXPECT_EQ(Expression::parse("+5")->range(), (TextRange{1, 2}));
    EXPECT_EQ(Expression::parse("3!")->range(), (TextRange{0, 2}));
}

TEST(ExpressionizerTest, MissingOperandsAndInvalidFormat) {
    using namespace expression_testing;
    using K = MathParserError::Kind;
    const Evaluator evaluator(false);
    // Each range covers the operator that lacks an operand. A lone "/" lacks both, and the left
    // one is reported. A lone "-" or "!" is read as the prefix operator, so its right operand is
    // missing.
    for (const Row& row : {
             fails("/", missingLeft(BuiltInOperator::divide), {0, 1}),
             fails("5/", missingRight(BuiltInOperator::divide), {1, 2}),
             fails("-", missingRight(BuiltInOperator::unaryMinus), {0, 1}),
             fails("!", missingRight(BuiltInOperator::logicalNot), {0, 1}),
             fails("2**", missingRight(BuiltInOperator::power), {1, 3}),
         })
        expectRow(row, evaluator);
    try {
        Expressionizer(
            TokenGrouper(TokenResolver("2 3", OperatorSet::defaultSet(), TokenResolverOptions::none())))
            .expression();
        ADD_FAILURE() << "no error";
    } catch (const MathParserError& error) {
        EXPECT_EQ(error.kind(), K::invalidFormat());
        // With no multiplication put between the two numbers they cannot be joined, and the error
        // points at the first one.
        EXPECT_EQ(error.range(), (TextRange{0, 1}));
    }
}
