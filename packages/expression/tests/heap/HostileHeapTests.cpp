#include <gtest/gtest.h>

#include <string>

#include "packages/expression/Evaluator.hpp"
#include "packages/expression/tests/heap/HeapCount.hpp"

namespace {

// The most heap one evaluation holds at once; the answer must be an error of the engine.
std::size_t peakHeapOfFailure(const std::string& text) {
    const Evaluator evaluator(false);
    heap_count::start();
    try {
        evaluate(text, evaluator);
        ADD_FAILURE() << "no error";
    } catch (const MathParserError&) {
    }
    return heap_count::stop();
}

} // namespace

// Hostile texts are refused without first taking memory for a tree of all of them.
TEST(HostileHeapTest, HugeInputsFailWithinTheirHeapBudget) {
    constexpr std::size_t budget = 50'000'000;
    EXPECT_LT(peakHeapOfFailure(std::string(100000, '-') + "5"), budget);
    std::string sum = "1";
    while (sum.size() < 1000000)
        sum += "+1";
    const std::size_t sumPeak = peakHeapOfFailure(sum);
    EXPECT_LT(sumPeak, budget);
    // What the sum holds grows with its text, not faster: a quarter of the text takes about a quarter.
    const std::size_t quarterPeak = peakHeapOfFailure(sum.substr(0, sum.size() / 4 + 1));
    EXPECT_LT(sumPeak, 5 * quarterPeak);
}
