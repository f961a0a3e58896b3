/*
 * Checks how text is cut into raw tokens, from whole inputs down to the characters they are
 * counted in. Each row pairs an input with the tokens or the error it must give, and check runs it
 * through a fresh Tokenizer with a given operator set and an optional locale. Tests that add
 * spellings build their own set, so the other tables keep the built-in ones. The last tests
 * exercise two helpers directly: the iterator that looks one element ahead, and the split into
 * grapheme clusters, which explains why a letter with a combining mark advances a range by one.
 */
#include <gtest/gtest.h>

#include <variant>

#include "packages/expression/Graphemes.hpp"
#include "packages/expression/PeekingIterator.hpp"
#include "packages/expression/Tokenizer.hpp"
#include "platform/testing/Testing.hpp"

namespace {

using K = RawToken::Kind;
using EK = MathParserError::Kind;

// Wraps the list so that a row names the outcome it expects; an empty Tokens{} means success with
// no tokens, not a missing expectation.
struct Tokens {
    std::vector<RawToken> tokens;
};
// An expected error, where the place counts as much as the kind.
struct Fails {
    EK kind;
    TextRange range;
};
struct Row {
    std::string input;
    std::variant<Tokens, Fails> expected;
};

// Builds an expected token. The text is what the tokenizer keeps, which can be shorter than the
// range or spelled differently: "$abc" keeps "abc" but covers 0..<4, and a superscript minus and
// one keep "-1".
RawToken T(K kind, std::string text, std::size_t lower, std::size_t upper) {
    return RawToken(kind, std::move(text), {lower, upper});
}

// Runs one row, choosing the branch by the expected outcome before tokenizing. The trace adds the
// input to each failure, as the rows share the same assertion lines.
void check(const Row& row, const std::shared_ptr<OperatorSet>& set,
           std::optional<foundation::Locale> locale = std::nullopt) {
    SCOPED_TRACE("input: " + row.input);
    Tokenizer tokenizer(row.input, set, std::move(locale));
    if (const auto* tokens = std::get_if<Tokens>(&row.expected)) {
        try {
            // Whole lists are compared, so a missing or extra token fails as well as a wrong one.
            EXPECT_EQ(tokenizer.tokenize(), tokens->tokens);
        } catch (const MathParserError& error) {
            ADD_FAILURE() << "unexpected " << error.what();
        }
        // Needed because std::get below throws when the row holds Tokens.
        return;
    }
    const auto& fails = std::get<Fails>(row.expected);
    try {
        // This call has to throw. If it returns, the next line records the failure with the number
        // of tokens it gave.
        const auto tokens = tokenizer.tokenize();
        ADD_FAILURE() << "expected " << fails.kind << ", got " << tokens.size() << " tokens";
    } catch (const MathParserError& error) {
        EXPECT_EQ(error.kind(), fails.kind);
        EXPECT_EQ(error.range(), fails.range);
    }
}

// Many rows show what happens when a longer reading does not work out. "0x" without a hex digit
// falls back to the number 0 and the identifier x, and "2e+" without exponent digits to 2, e and
// "+", while "2e+5" is one number. Operators take the longest spelling, so "**" is one token, but
// "<>" is not a spelling and splits in two.
TEST(TokenizerTest, TokensKindsTextsAndRanges) {
    // Quotes, the dollar sign and an escaping backslash count in a variable's range but not in its
    // text: 'a\'b' covers six characters and keeps three. An escaped quote does not close the
    // name, so 1+'ab\' is unterminated and its error runs from the opening quote at 2 to the end
    // at 7.
    const std::vector<Row> rows = {
        {"", Tokens{}},
        {" \t\n\r\n\u2028\u00A0 ", Tokens{}},
        {"0x1F+0o17",
         Tokens{{T(K::hexNumber, "1F", 2, 4), T(K::operator_, "+", 4, 5), T(K::octalNumber, "17", 7, 9)}}},
        {"0X1f", Tokens{{T(K::hexNumber, "1f", 2, 4)}}},
        {"0x", Tokens{{T(K::number, "0", 0, 1), T(K::identifier, "x", 1, 2)}}},
        {"0o8", Tokens{{T(K::number, "0", 0, 1), T(K::identifier, "o8", 1, 3)}}},
        {"12.", Tokens{{T(K::number, "12.", 0, 3)}}},
        {"12.5e\u22123", Tokens{{T(K::number, "12.5e\u22123", 0, 7)}}},
        {"2e+", Tokens{{T(K::number, "2", 0, 1), T(K::identifier, "e", 1, 2), T(K::operator_, "+", 2, 3)}}},
        {"2e+5", Tokens{{T(K::number, "2e+5", 0, 4)}}},
        {".5", Tokens{{T(K::identifier, ".5", 0, 2)}}},
        {"3\u00BD", Tokens{{T(K::number, "3", 0, 1), T(K::fraction, "\u00BD", 1, 2)}}},
        {"2\u207B\u00B9", Tokens{{T(K::number, "2", 0, 1), T(K::exponent, "-1", 1, 3)}}},
        {"x\u00B2y\u2153", Tokens{{T(K::identifier, "x", 0, 1), T(K::exponent, "2", 1, 2),
                                   T(K::identifier, "y", 2, 3), T(K::fraction, "\u2153", 3, 4)}}},
        {"x\u207D\u00B2\u207A\u00B3\u207E",
         Tokens{{T(K::identifier, "x", 0, 1), T(K::exponent, "(2+3)", 1, 6)}}},
        {"$abc*2",
         Tokens{{T(K::variable, "abc", 0, 4), T(K::operator_, "*", 4, 5), T(K::number, "2", 5, 6)}}},
        {"'a\\'b'", Tokens{{T(K::variable, "a'b", 0, 6)}}},
        {"\"my 'var'\"+1", Tokens{{T(K::variable, "my 'var'", 0, 10), T(K::operator_, "+", 10, 11),
                                   T(K::number, "1", 11, 12)}}},
        {"2**3", Tokens{{T(K::number, "2", 0, 1), T(K::operator_, "**", 1, 3), T(K::number, "3", 3, 4)}}},
        {"5!!\u00F72", Tokens{{T(K::number, "5", 0, 1), T(K::operator_, "!!", 1, 3),
                               T(K::operator_, "\u00F7", 3, 4), T(K::number, "2", 4, 5)}}},
        {"1<>2", Tokens{{T(K::number, "1", 0, 1), T(K::operator_, "<", 1, 2), T(K::operator_, ">", 2, 3),
                         T(K::number, "2", 3, 4)}}},
        {"sin(x)", Tokens{{T(K::identifier, "sin", 0, 3), T(K::operator_, "(", 3, 4),
                           T(K::identifier, "x", 4, 5), T(K::operator_, ")", 5, 6)}}},
        {"log10 a b",
         Tokens{{T(K::identifier, "log10", 0, 5), T(K::identifier, "a", 6, 7), T(K::identifier, "b", 8, 9)}}},
        {"a\nb", Tokens{{T(K::identifier, "a\nb", 0, 3)}}},
        // A letter with a combining mark and an emoji with a skin tone are one character each.
        {"e\u0301+2",
         Tokens{{T(K::identifier, "e\u0301", 0, 1), T(K::operator_, "+", 1, 2), T(K::number, "2", 2, 3)}}},
        {"\U0001F44D\U0001F3FD<=3", Tokens{{T(K::identifier, "\U0001F44D\U0001F3FD", 0, 1),
                                            T(K::operator_, "<=", 1, 3), T(K::number, "3", 3, 4)}}},
        {"\U0001F1E9\U0001F1EA 0x\u00C4",
         Tokens{{T(K::identifier, "\U0001F1E9\U0001F1EA", 0, 1), T(K::number, "0", 2, 3),
                 T(K::identifier, "x\u00C4", 3, 5)}}},
        // Errors.
        {"$1", Fails{EK::cannotParseVariable(), {0, 0}}},
        {"$+", Fails{EK::cannotParseVariable(), {0, 1}}},
        {"1+$ 2", Fails{EK::cannotParseVariable(), {2, 3}}},
        {"2*$", Fails{EK::cannotParseVariable(), {2, 2}}},
        {"''", Fails{EK::zeroLengthVariable(), {0, 2}}},
        {"\"\"x", Fails{EK::zeroLengthVariable(), {0, 2}}},
        {"\"abc", Fails{EK::cannotParseQuotedVariable(), {0, 4}}},
        {"1+'ab\\'", Fails{EK::cannotParseQuotedVariable(), {2, 7}}},
    };
    // One set serves the whole table, since none of the rows adds a spelling.
    const auto set = std::make_shared<OperatorSet>(false);
    for (const Row& row : rows)
        check(row, set);
}

// Adds spellings to reach errors that the built-in ones cannot produce, and to check where a word
// may count as an operator.
TEST(TokenizerTest, OperatorAndIdentifierErrorsNeedAddedSpellings) {
    varnel_testing::ConsoleCapture console;
    // This set is changed twice below, so it must not be shared with another test.
    const auto set = std::make_shared<OperatorSet>(false);
    // "@@" makes "@" the start of a spelling that is not one itself; "AND" is a word spelling.
    set->addOperator(
        Operator::make("at", Operator::Arity::binary, Operator::Associativity::left, {"@@", "AND", "#"}),
        OperatorSet::Relation::equalTo, Operator(BuiltInOperator::add));
    // Matching ignores case but the token keeps the text as written, so "and" comes out as an
    // operator with the text "and". A lone "@" begins "@@" without completing it, and the error is
    // an empty range at 1, where the operator would start. In "band#" the letters "and" stay part
    // of the word, while "#" is not a letter and ends it.
    const std::vector<Row> rows = {
        {"1@@2", Tokens{{T(K::number, "1", 0, 1), T(K::operator_, "@@", 1, 3), T(K::number, "2", 3, 4)}}},
        {"1@2", Fails{EK::cannotParseOperator(), {1, 1}}},
        {"AND(1)", Tokens{{T(K::operator_, "AND", 0, 3), T(K::operator_, "(", 3, 4), T(K::number, "1", 4, 5),
                           T(K::operator_, ")", 5, 6)}}},
        {"x and y",
         Tokens{{T(K::identifier, "x", 0, 1), T(K::operator_, "and", 2, 5), T(K::identifier, "y", 6, 7)}}},
        // A spelling that begins with a letter is not taken from the start of a longer word.
        {"ANDY", Tokens{{T(K::identifier, "ANDY", 0, 4)}}},
        {"band#", Tokens{{T(K::identifier, "band", 0, 4), T(K::operator_, "#", 4, 5)}}},
    };
    // These rows run before the second addOperator call, so they see only the first three added
    // spellings.
    for (const Row& row : rows)
        check(row, set);

    // With the built-in set every operator character starts a spelling; one that does not is no identifier.
    set->addOperator(
        Operator::make("tilde", Operator::Arity::binary, Operator::Associativity::left, {"x\u00A7"}),
        OperatorSet::Relation::equalTo, Operator(BuiltInOperator::add));
    // The section sign is now the second character of a spelling but starts none, so it can begin
    // neither an operator nor an identifier.
    check({"1\u00A7", Fails{EK::cannotParseIdentifier(), {1, 1}}}, set);
}

// With a locale, numbers get a kind of their own even when they hold only digits, as the "2" after
// the "+" shows.
TEST(TokenizerTest, LocalizedNumbers) {
    const auto set = std::make_shared<OperatorSet>(false);
    const foundation::Locale german("de_DE");
    // A comma with no digit after it is left out of the number and becomes an operator, unlike the
    // point in "12.", which stays in the number when there is no locale. The input "$1" fails here
    // as a number, where the table without a locale expects a variable error.
    const std::vector<Row> rows = {
        {"1,5+2", Tokens{{T(K::localizedNumber, "1,5", 0, 3), T(K::operator_, "+", 3, 4),
                          T(K::localizedNumber, "2", 4, 5)}}},
        {"12,", Tokens{{T(K::localizedNumber, "12", 0, 2), T(K::operator_, ",", 2, 3)}}},
        {"x", Tokens{{T(K::identifier, "x", 0, 1)}}},
        {"$1", Fails{EK::cannotParseNumber(), {0, 0}}},
    };
    // The locale is passed by value, so each row gets a copy and this one stays usable for the
    // next.
    for (const Row& row : rows)
        check(row, set, german);
}

// Peeking must not consume: two peeks give the same 1, and the next call still returns it.
TEST(TokenizerTest, PeekingIteratorLooksOneAhead) {
    PeekingIterator<int> iterator(std::vector<int>{1, 2});
    EXPECT_EQ(iterator.peek(), 1);
    EXPECT_EQ(iterator.peek(), 1);
    EXPECT_EQ(iterator.next(), 1);
    EXPECT_EQ(iterator.next(), 2);
    // At the end both calls give nullopt instead of failing, so a caller can test for the end by
    // peeking.
    EXPECT_EQ(iterator.peek(), std::nullopt);
    EXPECT_EQ(iterator.next(), std::nullopt);
}

} // namespace

namespace {

// Token ranges count these clusters, so a change in how they are split would shift the positions
// of tokens and errors.
TEST(TokenizerTest, CharactersAreGraphemeClusters) {
    using expression_text::characters;
    // A carriage return and line feed form one cluster, so a Windows line ending counts as one
    // character.
    EXPECT_EQ(characters("a\r\nb"), (std::vector<std::string>{"a", "\r\n", "b"}));
    // A combining accent and a skin tone both attach to the character before them, and the plain x
    // after them starts a new one.
    EXPECT_EQ(characters("e\u0301\U0001F44D\U0001F3FDx"),
              (std::vector<std::string>{"e\u0301", "\U0001F44D\U0001F3FD", "x"}));
    // Flags pair up; an emoji sequence joined by zero-width joiners is one character.
    EXPECT_EQ(characters("\U0001F1E9\U0001F1EA\U0001F1FA\U0001F1F8x"),
              (std::vector<std::string>{"\U0001F1E9\U0001F1EA", "\U0001F1FA\U0001F1F8", "x"}));
    // Plain characters on both sides show that the joined sequence ends where it should, and the
    // accent shows that an operator sign can carry a mark too.
    EXPECT_EQ(
        characters("1\U0001F468\u200D\U0001F469\u200D\U0001F467+\u00D7\u0301"),
        (std::vector<std::string>{"1", "\U0001F468\u200D\U0001F469\u200D\U0001F467", "+", "\u00D7\u0301"}));
    // The literal is written in two pieces because a hex escape takes every hex digit that
    // follows, and "\xff1" would be read as a single escape.
    EXPECT_EQ(characters("\xff"
                         "1"),
              (std::vector<std::string>{"\uFFFD", "1"})); // broken UTF-8 reads as U+FFFD
    // Lower-casing reaches beyond ASCII: the capital A with an umlaut changes too.
    EXPECT_EQ(expression_text::lowercased("AND\u00C4"), "and\u00E4");
}

} // namespace
