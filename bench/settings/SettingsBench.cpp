// Settings getters over the SQLite-backed stores: a standard-store key (S), a shared-suite key (G),
// a key read standard-then-suite (S->G, found in the suite), and a setter round trip (both stores
// and the stamp, then a read). Reads answer from memory while the files are unchanged; the
// "AfterOtherWriter" runs show a read after another connection (as another process would) wrote.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/Defaults.hpp"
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
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetterStandard);

void BM_GetterStandardList(benchmark::State& state) {
    auto m = manager();
    for (auto _ : state)
        benchmark::DoNotOptimize(m->storedBasicKeypadOrder());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetterStandardList);

void BM_GetterGroup(benchmark::State& state) {
    auto m = manager();
    for (auto _ : state)
        benchmark::DoNotOptimize(m->isInputAtBottom());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetterGroup);

void BM_GetterStandardThenGroup(benchmark::State& state) {
    auto m = manager();
    for (auto _ : state)
        benchmark::DoNotOptimize(m->fontModeSelected());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetterStandardThenGroup);

// Another connection on the suite writes before every read: the read finds the version moved and
// goes to the file (the worst case, as when another process writes all the time).
void BM_GetterGroupAfterOtherWriter(benchmark::State& state) {
    auto m = manager();
    foundation::Defaults other(foundation::Defaults::suiteFile(foundation::kAppGroupIdentifier));
    std::int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        other.setInteger(++n, "benchOtherWriter");
        state.ResumeTiming();
        benchmark::DoNotOptimize(m->isInputAtBottom());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetterGroupAfterOtherWriter);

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
