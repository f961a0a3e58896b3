// Parse + evaluate of keypad texts: the expression engine against muParser and libqalculate, each
// given the same arithmetic in its own syntax (the peers have no calculator percent, so their texts
// spell the percentage out).
#include <benchmark/benchmark.h>

#include <string>

#include "packages/expression/Evaluator.hpp"

#ifdef VARNEL_BENCH_MUPARSER
#include <muParser.h>
#endif
#ifdef VARNEL_BENCH_QALCULATE
#include <libqalculate/qalculate.h>
#endif

namespace {

struct Workload {
    std::string engine;
    std::string peer;
};

std::string longText() {
    std::string text;
    while (text.size() < 190)
        text += (text.empty() ? "" : "+") + std::string("(12.5*3-4/2)*1.5");
    return text;
}

std::string percentChain() {
    std::string text = "1";
    for (int i = 0; i < 30; ++i)
        text += "+1%";
    return text;
}

std::string percentChainForPeers() {
    std::string text = "1";
    for (int i = 0; i < 30; ++i)
        text += "*1.01";
    return text;
}

const Workload& workload(int index) {
    static const Workload workloads[] = {
        {"1234.56×7−89÷3+5%", "(1234.56*7-89/3)*(1+5/100)"},
        {longText(), longText()},
        {percentChain(), percentChainForPeers()},
    };
    return workloads[index];
}

void label(benchmark::State& state) {
    static const char* const names[] = {"keypad", "200 characters", "percent chain"};
    state.SetLabel(names[state.range(0)]);
}

// As the converter does it: a fresh evaluator per keypad text.
void EngineFreshEvaluator(benchmark::State& state) {
    const std::string& text = workload(static_cast<int>(state.range(0))).engine;
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluate(text, Evaluator(false)));
    label(state);
}
BENCHMARK(EngineFreshEvaluator)->DenseRange(0, 2);

void EngineSharedEvaluator(benchmark::State& state) {
    const std::string& text = workload(static_cast<int>(state.range(0))).engine;
    const Evaluator evaluator = Evaluator::defaultEvaluator();
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluate(text, evaluator));
    label(state);
}
BENCHMARK(EngineSharedEvaluator)->DenseRange(0, 2);

#ifdef VARNEL_BENCH_MUPARSER
void MuParser(benchmark::State& state) {
    const std::string& text = workload(static_cast<int>(state.range(0))).peer;
    mu::Parser parser;
    for (auto _ : state) {
        parser.SetExpr(text); // parses again on the next Eval
        benchmark::DoNotOptimize(parser.Eval());
    }
    label(state);
}
BENCHMARK(MuParser)->DenseRange(0, 2);
#endif

#ifdef VARNEL_BENCH_QALCULATE
void Qalculate(benchmark::State& state) {
    const std::string& text = workload(static_cast<int>(state.range(0))).peer;
    static Calculator* const calculator = new Calculator();
    EvaluationOptions options;
    options.approximation = APPROXIMATION_APPROXIMATE;
    for (auto _ : state) {
        const MathStructure result = calculator->calculate(text, options);
        benchmark::DoNotOptimize(result.isNumber() ? result.number().floatValue() : 0.0);
    }
    label(state);
}
BENCHMARK(Qalculate)->DenseRange(0, 2);
#endif

} // namespace

BENCHMARK_MAIN();
