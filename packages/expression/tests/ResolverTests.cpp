/*
 * Table-driven checks that run text through a TokenResolver and compare the tokens it returns, or
 * the error it throws, with what each row expects. A token is flattened by describe into its value
 * and its range, so a whole result reads as a list of short strings. Then check builds a fresh
 * resolver for a row, with that row's options and an optional locale, and reports a mismatch under
 * the row's input. Tests that need more than those strings call the resolver directly and look at
 * the operators it put in. Ranges count characters of the input, not bytes.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <variant>

#include "packages/expression/TokenResolver.hpp"
#include "platform/testing/Testing.hpp"

namespace {

using EK = MathParserError::Kind;
using Options = TokenResolverOptions;

// "2@0..<1", "x@1..<2" (identifier), "$v@0..<2" (variable), "<multiply>@1..<1" (operator by function).
std::string describe(const ResolvedToken& token) {
    // The kinds are asked in turn and the last branch takes whatever is left to be an operator, so
    // a new kind of token needs its own branch before it.
    const auto& kind = token.kind();
    std::string out;
    if (kind.isNumber()) {
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double, at most 24 characters, so 64 are plenty. That is why 2.0 shows as "2" and 1e3 as
        // "1000".
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *kind.number());
        // to_chars writes no terminating zero, so the end pointer has to mark where the text
        // stops.
        out.assign(buffer, end);
    } else if (kind.isVariable()) {
        out = "$" + *kind.variable();
    } else if (kind.isIdentifier()) {
        out = *kind.identifier();
    } else {
        out = "<" + kind.resolvedOperator()->function() + ">";
    }
    return out + "@" + std::to_string(token.range().lowerBound) + "..<" +
           std::to_string(token.range().upperBound);
}

// An expected error. Both members are compared, so the right error at the wrong place still fails
// the row.
struct Fails {
    EK kind;
    TextRange range;
};
struct Row {
    std::string input;
    // Holds either the described tokens or the error, so a row cannot ask for both.
    std::variant<std::vector<std::string>, Fails> expected;
    // Rows that name no options run with the defaults, which have all three flags set.
    Options options = Options::defaultOptions();
};

// Resolves one row and compares the outcome. Tokens where an error was expected, and an error
// where tokens were expected, are both reported as failures. Only MathParserError is caught; any
// other exception leaves the function and fails the test.
void check(const Row& row, const std::shared_ptr<OperatorSet>& set,
           std::optional<foundation::Locale> locale = std::nullopt) {
    SCOPED_TRACE("input: " + row.input);
    TokenResolver resolver(row.input, set, row.options, std::move(locale));
    try {
        std::vector<std::string> got;
        for (const auto& token : resolver.resolve())
            got.push_back(describe(token));
        // get_if gives null when the row holds a Fails, so the std::get in the else branch cannot
        // throw.
        if (const auto* expected = std::get_if<std::vector<std::string>>(&row.expected))
            EXPECT_EQ(got, *expected);
        else
            ADD_FAILURE() << "expected " << std::get<Fails>(row.expected).kind << ", got "
                          << testing::PrintToString(got);
    } catch (const MathParserError& error) {
        if (const auto* fails = std::get_if<Fails>(&row.expected)) {
            EXPECT_EQ(error.kind(), fails->kind);
            EXPECT_EQ(error.range(), fails->range);
        } else {
            ADD_FAILURE() << "unexpected " << error.what();
        }
    }
}

using V = std::vector<std::string>;

// The rows show where inserted tokens go. They have an empty range: brackets after a bare name sit
// at its end, an implicit multiplication at the start of its right operand. In "x 2" the brackets
// are therefore at 1..<1 and the multiplication, past the blank, at 2..<2. An exponent becomes a
// power operator and a bracketed group, and brackets written in superscript stay inside the
// inserted pair.
TEST(TokenResolverTest, ResolvesAndInserts) {
    // Sixteen F digits are the largest 64-bit value, 2^64 - 1, which rounds to 2^64 as a double,
    // hence the expected 18446744073709551616. A 1 in front makes 17 digits, too many for 64 bits,
    // and the error covers just the digits: 2 to 2 + 17 = 19. Likewise 22 octal sevens need 66
    // bits and fail over 2..<24.
    const std::string sixteenF(16, 'F');
    // The three "2x" rows differ only in options: the defaults insert implicitMultiply, leaving
    // out the high-precedence flag inserts multiply, and no options leave the two tokens side by
    // side without an error.
    const std::vector<Row> rows = {
        {"", V{}},
        {"  ", V{}},
        {"2x",
         V{"2@0..<1", "<implicitMultiply>@1..<1", "x@1..<2", "<open_paren>@2..<2", "<close_paren>@2..<2"}},
        {"2x", V{"2@0..<1", "<multiply>@1..<1", "x@1..<2", "<open_paren>@2..<2", "<close_paren>@2..<2"},
         Options{Options::allowArgumentlessFunctions(), Options::allowImplicitMultiplication()}},
        {"2x", V{"2@0..<1", "x@1..<2"}, Options::none()},
        {"pi", V{"pi@0..<2", "<open_paren>@2..<2", "<close_paren>@2..<2"}},
        // Digits belong to an identifier (log10), so the number needs a blank.
        {"x 2",
         V{"x@0..<1", "<open_paren>@1..<1", "<close_paren>@1..<1", "<implicitMultiply>@2..<2", "2@2..<3"}},
        {"2sin(0)", V{"2@0..<1", "<implicitMultiply>@1..<1", "sin@1..<4", "<open_paren>@4..<5", "0@5..<6",
                      "<close_paren>@6..<7"}},
        {"(2)(3)", V{"<open_paren>@0..<1", "2@1..<2", "<close_paren>@2..<3", "<implicitMultiply>@3..<3",
                     "<open_paren>@3..<4", "3@4..<5", "<close_paren>@5..<6"}},
        {"2 $v", V{"2@0..<1", "<implicitMultiply>@2..<2", "$v@2..<4"}},
        {"-2", V{"<negate>@0..<1", "2@1..<2"}},
        {"2--3", V{"2@0..<1", "<subtract>@1..<2", "<negate>@2..<3", "3@3..<4"}},
        {"2\u22123", V{"2@0..<1", "<subtract>@1..<2", "3@2..<3"}},
        {"(-3)", V{"<open_paren>@0..<1", "<negate>@1..<2", "3@2..<3", "<close_paren>@3..<4"}},
        {"3!2", V{"3@0..<1", "<factorial>@1..<2", "<implicitMultiply>@2..<2", "2@2..<3"}},
        {"!3", V{"<l_not>@0..<1", "3@1..<2"}},
        {"pi!", V{"pi@0..<2", "<open_paren>@2..<2", "<close_paren>@2..<2", "<factorial>@2..<3"}},
        {"5%+1", V{"5@0..<1", "<percent>@1..<2", "<add>@2..<3", "1@3..<4"}},
        {"*3", Fails{EK::ambiguousOperator(), {0, 1}}},
        {"0xFF", V{"255@2..<4"}},
        {"0o17", V{"15@2..<4"}},
        {"0x" + sixteenF, V{"18446744073709551616@2..<18"}},
        {"0x1" + sixteenF, Fails{EK::cannotParseHexNumber(), {2, 19}}},
        {"0o" + std::string(22, '7'), Fails{EK::cannotParseOctalNumber(), {2, 24}}},
        {"2.5e\u22121", V{"0.25@0..<6"}},
        {"1e3", V{"1000@0..<3"}},
        {"1e999", V{"inf@0..<5"}},
        {"1e-999", V{"0@0..<6"}},
        {"1\u00BD", V{"1@0..<1", "<add>@1..<1", "0.5@1..<2"}},
        {"x\u2153", V{"x@0..<1", "<open_paren>@1..<1", "<close_paren>@1..<1", "<implicitMultiply>@1..<1",
                      "0.3333333@1..<2"}},
        {"2\u00B2", V{"2@0..<1", "<pow>@1..<1", "<open_paren>@1..<1", "2@1..<2", "<close_paren>@2..<2"}},
        {"x\u00B2", V{"x@0..<1", "<open_paren>@1..<1", "<close_paren>@1..<1", "<pow>@1..<1",
                      "<open_paren>@1..<1", "2@1..<2", "<close_paren>@2..<2"}},
        {"2\u207D\u00B9\u207A\u00B9\u207E",
         V{"2@0..<1", "<pow>@1..<1", "<open_paren>@1..<1", "<open_paren>@1..<2", "1@2..<3", "<add>@3..<4",
           "1@4..<5", "<close_paren>@5..<6", "<close_paren>@6..<6"}},
        {"2\u207D\u00B2\u207E\u207D\u00B3\u207E",
         V{"2@0..<1", "<pow>@1..<1", "<open_paren>@1..<1", "<open_paren>@1..<2", "2@2..<3",
           "<close_paren>@3..<4", "<implicitMultiply>@4..<4", "<open_paren>@4..<5", "3@5..<6",
           "<close_paren>@6..<7", "<close_paren>@7..<7"}},
        {"\u00B2", V{"<pow>@0..<0", "<open_paren>@0..<0", "2@0..<1", "<close_paren>@1..<1"}},
    };
    const auto set = std::make_shared<OperatorSet>(false);
    for (const Row& row : rows)
        check(row, set);
}

// Checks which operator objects are inserted, which the described strings cannot show, since they
// hold only the function name.
TEST(TokenResolverTest, InsertsTheSetsOwnOperators) {
    const auto set = std::make_shared<OperatorSet>(false);
    const auto tokens = TokenResolver("2x\u00B2+1\u00BD", set, Options::defaultOptions()).resolve();
    std::vector<std::shared_ptr<Operator>> inserted;
    // The empty range tells inserted operators from typed ones: the "+" in the text covers 3..<4
    // and is skipped, while the one between 1 and its fraction is at 5..<5 and is kept.
    for (const auto& token : tokens)
        if (token.kind().isOperator() && token.range().isEmpty())
            inserted.push_back(token.kind().resolvedOperator());
    // *, (, ), **, (, ), +
    ASSERT_EQ(inserted.size(), 7u);
    // Comparing shared pointers compares addresses, so these three must be the very objects the
    // set hands out, not equal copies.
    EXPECT_EQ(inserted[0], set->implicitMultiplyOperator());
    EXPECT_EQ(inserted[3], set->powerOperator());
    EXPECT_EQ(inserted[6], set->addFractionOperator());
    // The brackets are compared by value through the dereference, so they need not be the set's
    // own objects.
    EXPECT_EQ(*inserted[1], Operator(BuiltInOperator::parenthesisOpen));
    EXPECT_EQ(*inserted[2], Operator(BuiltInOperator::parenthesisClose));
    EXPECT_FALSE(inserted[1]->precedence().has_value());
    // The last token is the fraction's number, 0.5, so it has no built-in operator to report.
    EXPECT_EQ(tokens.back().kind().builtInOperator(), std::nullopt);
    EXPECT_EQ(tokens[1].kind().builtInOperator(), BuiltInOperator::implicitMultiply);
    // An inserted token still has a spelling, though it covers no text of the input.
    EXPECT_EQ(tokens[1].string(), "*");
}

TEST(TokenResolverTest, WordSpelledOperatorAndErrorsInsideExponents) {
    varnel_testing::ConsoleCapture console;
    const auto set = std::make_shared<OperatorSet>(false);
    // The new operator has a function and a spelling of its own, and takes its precedence from the
    // built-in logical and.
    set->addOperator(Operator::make("l_and", Operator::Arity::binary, Operator::Associativity::left, {"AND"}),
                     OperatorSet::Relation::equalTo, Operator(BuiltInOperator::logicalAnd));
    // The exact spelling resolves, and the blanks around the word belong to no token.
    check({"1 AND 0", V{"1@0..<1", "<l_and>@2..<5", "0@6..<7"}}, set);
    // The tokenizer matches the lower-cased spelling; no operator carries it exactly.
    check({"1 and 0", Fails{EK::unknownOperator(), {2, 5}}}, set);

    // A ")" that multiplication shares is ambiguous at the start of an exponent; the range counts in the
    // whole text.
    set->addOperator(
        Operator::make("multiply", Operator::Arity::binary, Operator::Associativity::left, {")"}),
        OperatorSet::Relation::equalTo, Operator(BuiltInOperator::multiply));
    // Inside the exponent the bracket is at 0..<1; the exponent starts at 2, which moves the
    // reported range to 2..<3.
    check({"12\u207E", Fails{EK::ambiguousOperator(), {2, 3}}}, set);
}

// The same "1,5" is read with and without a locale, so only the locale can account for the
// different tokens.
TEST(TokenResolverTest, LocalizedNumbers) {
    const auto set = std::make_shared<OperatorSet>(false);
    // In German the comma is the decimal separator, so "1,5" is one number over 0..<3 and the
    // power is inserted at its end.
    check(
        {"1,5\u00B2", V{"1.5@0..<3", "<pow>@3..<3", "<open_paren>@3..<3", "2@3..<4", "<close_paren>@4..<4"}},
        set, foundation::Locale("de_DE"));
    // Without a locale the comma is an operator and splits the text into three tokens.
    check({"1,5", V{"1@0..<1", "<comma>@1..<2", "5@2..<3"}}, set);
}

// Pins the bit values as well as the set operations. The flags are 1 for argumentless functions, 2
// for implicit multiplication and 4 for its high precedence, so the defaults are 7.
TEST(TokenResolverTest, OptionSetOperations) {
    Options options{Options::allowArgumentlessFunctions(),
                    Options::useHighPrecedenceImplicitMultiplication()};
    // 1 | 4 = 5; the missing 2 is what the contains check below relies on.
    EXPECT_EQ(options.rawValue(), 5u);
    EXPECT_TRUE(options.isSubset(Options::defaultOptions()));
    EXPECT_TRUE(Options::defaultOptions().isSuperset(options));
    EXPECT_FALSE(options.contains(Options::allowImplicitMultiplication()));
    // 5 | 2 = 7, the defaults.
    options.insert(Options::allowImplicitMultiplication());
    EXPECT_EQ(options, Options::defaultOptions());
    // Clearing bit 1 from 7 leaves 6, and 6 ^ 7 then gives back the one flag that differs.
    options.remove(Options::allowArgumentlessFunctions());
    EXPECT_EQ(options.rawValue(), 6u);
    EXPECT_EQ((options ^ Options::defaultOptions()).rawValue(), 1u);
    EXPECT_TRUE(Options::none().isEmpty());
}

} // namespace
