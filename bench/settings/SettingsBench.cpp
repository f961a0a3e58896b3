// Settings getters over the SQLite-backed stores (every read goes to the file): a standard-store
// key (S), a shared-suite key (G), a key read standard-then-suite (S->G, found in the suite), and
// a setter round trip (both stores and the stamp, then a read).
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/Locale.hpp"

namespace {

struct Home {
    std::filesystem::path dir;
    Home() {
        char pattern[] = "/tmp/varnel-bench-XXXXXX";
        dir = ::mkdtemp(pattern);
        ::setenv("VARNEL_HOME", dir.c_str(), 1);
        foundation::Locale::setCurrent(foundation::Locale("en_US"));
    }
    ~Home() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

std::shared_ptr<UserDefaultsManager> manager() {
    static Home home;
    static auto m = [] {
        auto fresh =
            UserDefaultsManager::makeFresh(SettingsEnvironment{[] { return false; }, [] { return true; }});
        fresh->setStoredBasicKeypadOrder(defaultBasicKeypadOrder());
        fresh->appGroupDefaults().setInteger(1, SettingsKey::fontModeSelected); // S->G falls through to G
        fresh->setIsInputAtBottom(true);
        return fresh;
    }();
    return m;
}

void BM_GetterStandard(benchmark::State& state) {
    auto m = manager();
    for (auto _ : state)
        benchmark::DoNotOptimize(m->isFocusFilterTempEnabled());
}
BENCHMARK(BM_GetterStandard);

void BM_GetterStandardList(benchmark::State& state) {
    auto m = manager();
    for (auto _ : state)
        benchmark::DoNotOptimize(m->storedBasicKeypadOrder());
}
BENCHMARK(BM_GetterStandardList);

void BM_GetterGroup(benchmark::State& state) {
    auto m = manager();
    for (auto _ : state)
        benchmark::DoNotOptimize(m->isInputAtBottom());
}
BENCHMARK(BM_GetterGroup);

void BM_GetterStandardThenGroup(benchmark::State& state) {
    auto m = manager();
    for (auto _ : state)
        benchmark::DoNotOptimize(m->fontModeSelected());
}
BENCHMARK(BM_GetterStandardThenGroup);

void BM_SetterRoundTrip(benchmark::State& state) {
    auto m = manager();
    int mode = 0;
    for (auto _ : state) {
        m->setThemeModeSelected(mode);
        benchmark::DoNotOptimize(m->themeModeSelected());
        mode ^= 1;
    }
}
BENCHMARK(BM_SetterRoundTrip);

} // namespace

BENCHMARK_MAIN();
