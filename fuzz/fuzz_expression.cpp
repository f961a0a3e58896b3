// Feeds arbitrary bytes through the expression engine's stages. A MathParserError is an ordinary
// answer; a crash, a sanitizer report, another exception or a broken invariant is a finding.
//
// The first byte picks the mode (operator set, resolver options, locale); the rest is the text.
// To fuzz a further stage, write a function like resolveStage and add it to kStages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "packages/expression/Evaluator.hpp"
#include "packages/expression/Graphemes.hpp"
#include "packages/expression/MathParserError.hpp"
#include "packages/expression/OperatorSet.hpp"
#include "packages/expression/TokenGrouper.hpp"
#include "packages/expression/TokenResolver.hpp"
#include "packages/expression/Tokenizer.hpp"

namespace {

struct FuzzInput {
    std::string text;
    // Ranges of tokens and errors are checked against this count, not the byte length: an "e"
    // followed by a combining accent is three bytes but one character.
    std::size_t characterCount; // user-perceived characters of `text`
    std::shared_ptr<OperatorSet> operatorSet;
    TokenResolverOptions options;
    std::optional<foundation::Locale> locale;
};

// Aborts by itself instead of using assert, so the checks also hold in builds that define NDEBUG,
// and the fuzzer sees a crash.
void require(bool condition) {
    if (!condition) std::abort();
}

void requireInside(const TextRange& range, const FuzzInput& input) {
    require(range.lowerBound <= range.upperBound && range.upperBound <= input.characterCount);
}

// Each stage starts again from the text, so an input that one stage rejects still reaches the
// following ones.
void tokenizeStage(const FuzzInput& input) {
    try {
        const auto tokens = Tokenizer(input.text, input.operatorSet, input.locale).tokenize();
        // Holds the end of the previous token. After ranges 0 to 2 and 2 to 3 the next may start
        // at 3 or later; a start at 2 aborts. Gaps are allowed, empty tokens are not.
        std::size_t end = 0;
        for (const RawToken& token : tokens) {
            requireInside(token.range(), input);
            require(!token.range().isEmpty() &&
                    token.range().lowerBound >= end); // in order, never overlapping
            end = token.range().upperBound;
        }
    } catch (const MathParserError& error) {
        requireInside(error.range(), input);
    }
}

void resolveStage(const FuzzInput& input) {
    try {
        const auto tokens =
            TokenResolver(Tokenizer(input.text, input.operatorSet, input.locale), input.options).resolve();
        for (const ResolvedToken& token : tokens) {
            requireInside(token.range(), input);
            // After resolving, an operator token must know which operator it is; later stages
            // should not meet an undecided one.
            if (token.kind().isOperator()) require(token.kind().resolvedOperator() != nullptr);
        }
    } catch (const MathParserError& error) {
        requireInside(error.range(), input);
    }
}

// Group: every group and call spans its items, inside the text.
void requireGroupInside(const GroupedToken& token, const FuzzInput& input) {
    requireInside(token.range(), input);
    // Children are compared with their direct parent and then visited in turn, so containment
    // holds at every level of the tree.
    for (const GroupedToken& item : token.kind().items()) {
        require(item.range().lowerBound >= token.range().lowerBound &&
                item.range().upperBound <= token.range().upperBound);
        requireGroupInside(item, input);
    }
}

void groupStage(const FuzzInput& input) {
    try {
        const GroupedToken root =
            TokenGrouper(TokenResolver(Tokenizer(input.text, input.operatorSet, input.locale), input.options))
                .group();
        requireGroupInside(root, input);
    } catch (const MathParserError& error) {
        requireInside(error.range(), input);
    }
}

// Parse and evaluate (every function, the percent rule, the depth limits), then print and simplify.
void evaluateStage(const FuzzInput& input) {
    // Both evaluators and the substitutions are static, so they are built once and not for every
    // input.
    static const Evaluator radians(false);
    static const Evaluator degrees = [] {
        Evaluator evaluator(false);
        evaluator.setAngleMeasurementMode(Evaluator::AngleMode::degrees);
        return evaluator;
    }();
    static const Substitutions substitutions = {{"x", 2.0}, {"y", std::int64_t{-3}}};
    std::shared_ptr<Expression> tree;
    try {
        tree = Expression::parse(input.text, input.operatorSet, input.options, input.locale);
    } catch (const MathParserError& error) {
        requireInside(error.range(), input);
        // Without a tree there is nothing to evaluate, and a parse error inside the text is a
        // valid outcome.
        return;
    }
    requireInside(tree->range(), input);
    require(tree->depth() <= Expression::maximumDepth);
    // The angle mode follows an option bit that is already there, so both modes get exercised
    // without a further bit in the mode byte.
    const Evaluator& evaluator =
        input.options.contains(TokenResolverOptions::useHighPrecedenceImplicitMultiplication()) ? radians
                                                                                                : degrees;
    // Only evaluation may throw a MathParserError here. Printing and simplifying come after the
    // catch, so an exception from either goes uncaught and counts as a finding, even for a tree
    // whose evaluation failed.
    try {
        evaluator.evaluate(*tree, substitutions);
    } catch (const MathParserError& error) {
        requireInside(error.range(), input);
    }
    (void)tree->description();
    (void)tree->simplify(substitutions, evaluator);
}

using Stage = void (*)(const FuzzInput&);
constexpr Stage kStages[] = {tokenizeStage, resolveStage, groupStage, evaluateStage};

// The sets are shared between inputs, and the flag only chooses which one is returned.
std::shared_ptr<OperatorSet> operatorSet(bool modulo) {
    static const auto moduloSet = std::make_shared<OperatorSet>(true);
    static const auto percentSet = std::make_shared<OperatorSet>(false);
    return modulo ? moduloSet : percentSet;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // Bits 0 to 2 are the resolver options, bit 3 the operator set, and bits 4 and 5 together the
    // locale; the top two are ignored. 0x39 means options 1, the modulo set and German.
    const std::uint8_t mode = data[0];
    FuzzInput input;
    // A one-byte input gives an empty text, which still runs through all stages.
    input.text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    input.characterCount = expression_text::characters(input.text).size();
    input.operatorSet = operatorSet((mode & 0x08) != 0);
    input.options = TokenResolverOptions(mode & 0x07);
    // The locale is set only when both bits are on, one mode in four; otherwise it stays empty.
    if ((mode & 0x30) == 0x30) input.locale = foundation::Locale("de_DE");
    for (Stage stage : kStages)
        stage(input);
    return 0;
}
