/*
 * Checks errors built by hand, without running a parser. Kinds must compare by case and carried
 * value, and a thrown error must keep its kind, range and message when caught as a standard
 * exception.
 */
#include <gtest/gtest.h>

#include "packages/expression/MathParserError.hpp"

namespace {

using Kind = MathParserError::Kind;

TEST(MathParserErrorTest, KindEqualityComparesCaseAndValue) {
    EXPECT_EQ(Kind::unknownFunction("foo"), Kind::unknownFunction("foo"));
    EXPECT_FALSE(Kind::unknownFunction("foo") == Kind::unknownFunction("Foo"));
    EXPECT_FALSE(Kind::unknownFunction("foo") == Kind::unknownVariable("foo"));
    EXPECT_EQ(Kind::emptyGroup(), Kind::emptyGroup());
    EXPECT_FALSE(Kind::emptyGroup() == Kind::invalidFormat());

    // Operators compare by function, arity and associativity only.
    auto add = Operator::make(BuiltInOperator::add);
    // Shares function, arity and associativity with the built-in operator but has its own
    // spelling, which must not affect equality.
    auto otherAdd = Operator::make("add", Operator::Arity::binary, Operator::Associativity::left, {"plus"});
    EXPECT_EQ(Kind::missingRightOperand(add), Kind::missingRightOperand(otherAdd));
    EXPECT_FALSE(Kind::missingRightOperand(add) == Kind::missingLeftOperand(add));
    EXPECT_FALSE(Kind::missingRightOperand(add) ==
                 Kind::missingRightOperand(Operator::make(BuiltInOperator::unaryPlus)));

    EXPECT_EQ(Kind::unknownVariable("x").name(), "x");
    // name() is optional: a kind that carries no name gives an empty result, not an empty string.
    EXPECT_FALSE(Kind::emptyGroup().name().has_value());
    EXPECT_EQ(Kind::missingLeftOperand(add).op(), add);
    EXPECT_EQ(Kind::divideByZero().kindCase(), Kind::Case::divideByZero);
}

TEST(MathParserErrorTest, ThrownWithKindAndRange) {
    try {
        throw MathParserError(Kind::unknownFunction("foo"), {2, 5});
    } catch (const std::exception& thrown) {
        // Catching the base class and casting back shows that handlers for std::exception receive
        // the full error.
        const auto* error = dynamic_cast<const MathParserError*>(&thrown);
        // Stops the test here, since the lines below dereference the pointer.
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->kind(), Kind::unknownFunction("foo"));
        EXPECT_EQ(error->range(), (TextRange{2, 5}));
        EXPECT_STREQ(error->what(), "unknownFunction(foo) at 2..<5");
    }
    // Equal kinds, different ranges: told apart by the range alone.
    const MathParserError a(Kind::emptyGroup(), {0, 0});
    const MathParserError b(Kind::emptyGroup(), {3, 3});
    EXPECT_EQ(a.kind(), b.kind());
    EXPECT_NE(a.range(), b.range());
    // Equal bounds mark a position between characters, as used for something missing.
    EXPECT_TRUE(a.range().isEmpty());
}

} // namespace
