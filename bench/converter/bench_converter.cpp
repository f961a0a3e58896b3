// One key press through the converter model (rule, evaluation, conversion, both amounts formatted,
// the undo entry and the saved input, which is written after the key on a background queue), for
// inputs of 1, 15 and 60 characters, and a chain of 30 percentages typed key by key. The "key"
// counter is the time per key press.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/converter/ConverterModel.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "packages/rates/tests/support/ForexFakeTransport.hpp"
#include "platform/foundation/Defaults.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/network/PathMonitor.hpp"

namespace {

struct Fixture {
    std::filesystem::path home;
    std::shared_ptr<KTForex> forex;
    std::shared_ptr<foundation::UndoManager> undo = std::make_shared<foundation::UndoManager>();
    std::shared_ptr<ConverterModel> model;
    // Settings in memory: the model's own work without the settings files' locking and writing.
    std::shared_ptr<UserDefaultsManager> memorySettings = std::make_shared<UserDefaultsManager>(
        std::make_shared<foundation::Defaults>(""), std::make_shared<foundation::Defaults>(""));

    Fixture() {
        char pattern[] = "/tmp/varnel-bench-XXXXXX";
        home = ::mkdtemp(pattern);
        ::setenv("VARNEL_HOME", home.c_str(), 1);
        foundation::Locale::setCurrent(foundation::Locale("en_US"));
        KTCurrencyManager::shared();
        UserDefaultsManager::setInputCurrencyCode("USD");
        UserDefaultsManager::setOutputCurrencyCode("EUR");

        KTLatestExchangeData data;
        data.base = "USD";
        data.rates = {{"EUR", 0.9}, {"GBP", 0.8}, {"JPY", 150}};
        data.downloadedOn = foundation::Date::now();
        foundation::paths::ensureDirectory(KTForex::cacheDirectory());
        foundation::files::writeAtomically(KTForex::cacheDirectory() / "latest.plist", data.encode());
        // Nothing answers: the cached rates are fresh, so no download is asked for.
        KTForexServices services{
            std::make_shared<foundation::URLSession>(foundation::URLSessionConfiguration{},
                                                     std::make_shared<rates_testing::FakeTransport>()),
            std::make_shared<network::ManualPathMonitor>(), std::make_shared<const KTRateServiceSettings>(),
            [] { return std::optional<std::filesystem::path>(); }};
        forex = KTForex::init(services);
        model = ConverterModel::make({forex, undo, nullptr, [] {}});
        model->updateCurrencies(false);
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
};

Fixture& fixture() {
    static Fixture* f = new Fixture; // kept: the rate service's worker may outlive main
    return *f;
}

std::string input(int length) {
    switch (length) {
    case 1:
        return "7";
    case 15:
        return "1234.5\u00D7678+90.1";
    default: {
        std::string text;
        int characters = 0;
        while (characters + 7 <= length - 4) {
            text += "12.5\u00D73+";
            characters += 7;
        }
        while (characters < length) {
            text += "4";
            ++characters;
        }
        return text;
    }
    }
}

void perKey(benchmark::State& state, double keysPerIteration) {
    state.counters["key"] = benchmark::Counter(static_cast<double>(state.iterations()) * keysPerIteration,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A digit and then backspace, on an input of the given length; settings in their files (0) or in
// memory (1).
void BM_KeyPress(benchmark::State& state) {
    auto& f = fixture();
    std::optional<foundation::Shared<UserDefaultsManager>::Override> memory;
    if (state.range(1)) {
        memory.emplace(f.memorySettings);
        UserDefaultsManager::setInputCurrencyCode("USD");
        UserDefaultsManager::setOutputCurrencyCode("EUR");
    }
    f.model->setInputNumberString(input(static_cast<int>(state.range(0))));
    std::int64_t n = 0;
    for (auto _ : state) {
        f.model->kbNumberBtnTappedWithValueString("7");
        f.model->kbBackspaceTapped();
        if ((++n & 4095) == 0) {
            state.PauseTiming();
            f.undo->removeAllActions();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(f.model->result());
    perKey(state, 2);
}
BENCHMARK(BM_KeyPress)
    ->ArgsProduct({{1, 15, 60}, {0, 1}})
    ->ArgNames({"characters", "memory"})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same with the saved input written before the next key (keys slower than a write), so the
// figure holds the write the key press leaves to the background queue.
void BM_KeyPressAndWrite(benchmark::State& state) {
    auto& f = fixture();
    f.model->setInputNumberString(input(static_cast<int>(state.range(0))));
    auto& group = UserDefaultsManager::shared().appGroupDefaults();
    std::int64_t n = 0;
    for (auto _ : state) {
        f.model->kbNumberBtnTappedWithValueString("7");
        group.synchronize();
        f.model->kbBackspaceTapped();
        group.synchronize();
        if ((++n & 4095) == 0) {
            state.PauseTiming();
            f.undo->removeAllActions();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(f.model->result());
    perKey(state, 2);
}
BENCHMARK(BM_KeyPressAndWrite)->Arg(15)->ArgName("characters")->Repetitions(5)->ReportAggregatesOnly(true);

// "5%+5%+…" with 30 terms, from all clear on, one key at a time.
void BM_PercentChain(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        f.model->kbAllClear();
        for (int term = 0; term < 30; ++term) {
            if (term > 0) f.model->kbOperatorTappedWithValueString("+");
            f.model->kbNumberBtnTappedWithValueString("5");
            f.model->kbPercentageTappedWithValueString("%");
        }
        state.PauseTiming();
        f.undo->removeAllActions();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(f.model->result());
    perKey(state, 1 + 30 * 3 - 1);
}
BENCHMARK(BM_PercentChain)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
