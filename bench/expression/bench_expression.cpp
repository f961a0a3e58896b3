// Parse + evaluate: the expression engine against muParser and libqalculate on identical ASCII
// texts (a keypad text, then about 200, 800 and 3200 characters), and on percent chains of 10, 30
// and 100 terms, which the peers get spelled as products (they have no calculator percent). The
// answers of all three are checked once before timing. After the runs a table gives the median per
// text, the engine's ratio to the faster peer and the growth of each with the input.
//
// Hostile inputs are timed alone, with the peak heap they take: 100 000 prefix operators before a
// number, and a sum and a percent chain of a million characters. Each is answered by an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "packages/expression/Evaluator.hpp"
#include "packages/expression/tests/heap/HeapCount.hpp"

#ifdef VARNEL_BENCH_MUPARSER
#include <muParser.h>
#endif
#ifdef VARNEL_BENCH_QALCULATE
#include <libqalculate/qalculate.h>
#endif

namespace {

struct Workload {
    std::string name;
    std::string engine; // the engine's text
    std::string peer;   // the same arithmetic for the peers
};

// "(12.5*3-4/2)*1.5+(12.5*3-4/2)*1.5+..." up to about `length` characters.
std::string sumOfTerms(std::size_t length) {
    static const std::string term = "(12.5*3-4/2)*1.5";
    std::string text = term;
    while (text.size() + term.size() + 1 <= length)
        text += "+" + term;
    return text;
}

Workload percentChain(int terms) {
    Workload w{"percent chain " + std::to_string(terms), "100", "100"};
    for (int i = 0; i < terms; ++i) {
        w.engine += "+5%";
        w.peer += "*1.05";
    }
    return w;
}

const std::vector<Workload>& workloads() {
    static const std::vector<Workload> all = [] {
        std::vector<Workload> out;
        const std::string keypad = "1234.56*7-89/3+12.5";
        out.push_back({"keypad", keypad, keypad});
        for (std::size_t length : {200, 800, 3200}) {
            const std::string text = sumOfTerms(length);
            out.push_back({std::to_string(length) + " characters", text, text});
        }
        for (int terms : {10, 30, 100})
            out.push_back(percentChain(terms));
        return out;
    }();
    return all;
}

double engine(const std::string& text) {
    // As the converter does it: a fresh evaluator for every keypad text.
    return evaluate(text, Evaluator(false));
}

#ifdef VARNEL_BENCH_MUPARSER
mu::Parser& muParser() {
    static mu::Parser* const parser = new mu::Parser();
    return *parser;
}
double muParse(const std::string& text) {
    muParser().SetExpr(text); // parses again on the next Eval
    return muParser().Eval();
}
#endif

#ifdef VARNEL_BENCH_QALCULATE
double qalculate(const std::string& text) {
    static Calculator* const calculator = new Calculator();
    static const EvaluationOptions options = [] {
        EvaluationOptions o;
        o.approximation = APPROXIMATION_APPROXIMATE;
        return o;
    }();
    const MathStructure result = calculator->calculate(text, options);
    return result.isNumber() ? result.number().floatValue() : std::nan("");
}
#endif

void Engine(benchmark::State& state) {
    const Workload& w = workloads()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state)
        benchmark::DoNotOptimize(engine(w.engine));
    state.SetLabel(w.name);
}
BENCHMARK(Engine)->DenseRange(0, 6)->Repetitions(5)->ReportAggregatesOnly(true);

#ifdef VARNEL_BENCH_MUPARSER
void MuParser(benchmark::State& state) {
    const Workload& w = workloads()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state)
        benchmark::DoNotOptimize(muParse(w.peer));
    state.SetLabel(w.name);
}
BENCHMARK(MuParser)->DenseRange(0, 6)->Repetitions(5)->ReportAggregatesOnly(true);
#endif

#ifdef VARNEL_BENCH_QALCULATE
void Qalculate(benchmark::State& state) {
    const Workload& w = workloads()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state)
        benchmark::DoNotOptimize(qalculate(w.peer));
    state.SetLabel(w.name);
}
BENCHMARK(Qalculate)->DenseRange(0, 6)->Repetitions(5)->ReportAggregatesOnly(true);
#endif

// The hostile inputs: each answer's time, and the heap it takes at its peak.
struct HostileInput {
    const char* name;
    std::string text;
};

HostileInput repeated(const char* name, std::string text, const std::string& step) {
    while (text.size() < 1000000)
        text += step;
    return {name, std::move(text)};
}

const std::vector<HostileInput>& hostileInputs() {
    static const std::vector<HostileInput> all = {
        {"100000 prefix operators + a number", std::string(100000, '-') + "5"},
        repeated("1-million-character sum", "1", "+1"),
        repeated("1-million-character percent chain", "100", "+5%"),
    };
    return all;
}

void Hostile(benchmark::State& state) {
    const HostileInput& input = hostileInputs()[static_cast<std::size_t>(state.range(0))];
    const std::string& text = input.text;
    std::size_t peak = 0;
    for (auto _ : state) {
        heap_count::start();
        try {
            benchmark::DoNotOptimize(engine(text));
        } catch (const MathParserError& error) {
            benchmark::DoNotOptimize(error.range());
        }
        peak = std::max(peak, heap_count::stop());
    }
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
    state.SetLabel(input.name);
}
BENCHMARK(Hostile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// Collects the medians for the closing table.
class TableReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, std::map<std::string, double>> medians; // engine -> workload -> ns

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            const std::string name = run.run_name.function_name;
            medians[name][run.report_label] = run.GetAdjustedRealTime();
        }
    }
};

bool answersAgree() {
    bool ok = true;
    for (const Workload& w : workloads()) {
        const double mine = engine(w.engine);
        std::vector<std::pair<const char*, double>> peers;
#ifdef VARNEL_BENCH_MUPARSER
        peers.emplace_back("muParser", muParse(w.peer));
#endif
#ifdef VARNEL_BENCH_QALCULATE
        peers.emplace_back("libqalculate", qalculate(w.peer));
#endif
        for (const auto& [peer, value] : peers) {
            if (std::fabs(value - mine) > 1e-9 * std::fabs(mine)) {
                std::printf("answers differ on %s: engine %.17g, %s %.17g\n", w.name.c_str(), mine, peer,
                            value);
                ok = false;
            }
        }
    }
    std::printf("answers checked: %s\n", ok ? "all equal" : "DIFFERENT");
    return ok;
}

void printTable(const TableReporter& reporter) {
    const auto median = [&](const char* who, const std::string& workload) {
        const auto it = reporter.medians.find(who);
        if (it == reporter.medians.end()) return 0.0;
        const auto found = it->second.find(workload);
        return found == it->second.end() ? 0.0 : found->second;
    };
    std::printf("\n%-18s %12s %12s %12s %14s\n", "median (ns)", "engine", "muParser", "libqalculate",
                "engine/faster");
    for (const Workload& w : workloads()) {
        const double mine = median("Engine", w.name);
        const double mu = median("MuParser", w.name);
        const double qalc = median("Qalculate", w.name);
        double faster = 0;
        if (mu > 0) faster = mu;
        if (qalc > 0 && (faster == 0 || qalc < faster)) faster = qalc;
        std::printf("%-18s %12.0f %12.0f %12.0f %14.2f\n", w.name.c_str(), mine, mu, qalc,
                    faster > 0 ? mine / faster : 0.0);
    }
    const auto growth = [&](const char* who, const std::string& from, const std::string& to) {
        const double a = median(who, from);
        return a > 0 ? median(who, to) / a : 0.0;
    };
    for (const char* who : {"Engine", "MuParser", "Qalculate"}) {
        std::printf("%-10s growth 800->3200 chars x%.2f; percent chain 10->30 x%.2f, 30->100 x%.2f;"
                    " ns a term at 10/30/100: %.0f/%.0f/%.0f\n",
                    who, growth(who, "800 characters", "3200 characters"),
                    growth(who, "percent chain 10", "percent chain 30"),
                    growth(who, "percent chain 30", "percent chain 100"),
                    median(who, "percent chain 10") / 10, median(who, "percent chain 30") / 30,
                    median(who, "percent chain 100") / 100);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!answersAgree()) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable(reporter);
    benchmark::Shutdown();
    return 0;
}
