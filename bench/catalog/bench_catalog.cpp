// The currency catalog: one reading of the package's currency list (what a process pays once),
// then catalogs made and lists asked for afterwards, which share that reading; and the type-level
// lookups, which read their resources at every call.
#include <cstdlib>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForexBundle.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/URLSession.hpp"
#include "platform/network/PathMonitor.hpp"

namespace {

// The shared rate service that a catalog takes must reach neither the network nor the user's files.
class Offline final : public foundation::URLTransport {
  public:
    foundation::DataTaskResult perform(const foundation::URLRequest&,
                                       const foundation::URLSessionConfiguration&,
                                       const std::atomic<bool>&) override {
        foundation::DataTaskResult result;
        result.error = foundation::URLError{-1009, "offline"};
        return result;
    }
};

struct OfflineProcess {
    std::filesystem::path home;
    foundation::Shared<foundation::URLSession>::Override session{std::make_shared<foundation::URLSession>(
        foundation::URLSessionConfiguration{}, std::make_shared<Offline>())};
    foundation::Shared<network::PathMonitor>::Override monitor{
        std::make_shared<network::ManualPathMonitor>(network::PathStatus::unsatisfied)};
    OfflineProcess() {
        char pattern[] = "/tmp/varnel-bench-XXXXXX";
        home = ::mkdtemp(pattern);
        ::setenv("VARNEL_HOME", home.c_str(), 1);
        foundation::Locale::setCurrent(foundation::Locale("en_US"));
        foundation::console::setSink([](std::string_view) {});
    }
    ~OfflineProcess() {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
};

OfflineProcess& offline() {
    static OfflineProcess process;
    return process;
}

// What reading the currency list costs: the bundle found, the list read and decoded.
void BM_CurrencyListReading(benchmark::State& state) {
    for (auto _ : state) {
        const auto bundle = KTForexBundle::find();
        if (!bundle) {
            state.SkipWithError("resource bundle not found");
            return;
        }
        auto currencies = KTCurrencyManager::loadCurrencyData(*bundle);
        benchmark::DoNotOptimize(currencies);
    }
}
BENCHMARK(BM_CurrencyListReading)->Unit(benchmark::kMicrosecond);

// A catalog of the package's bundle: after the process's one reading it only copies the list.
void BM_CatalogCreation(benchmark::State& state) {
    offline();
    for (auto _ : state) {
        KTCurrencyManager catalog;
        benchmark::DoNotOptimize(catalog.allSupportedCurrencyObjects().data());
    }
}
BENCHMARK(BM_CatalogCreation)->Unit(benchmark::kMicrosecond);

void BM_SharedCatalogSupportedCurrencies(benchmark::State& state) {
    offline();
    for (auto _ : state) {
        auto currencies = KTCurrencyManager::shared().getSupportedCurrencyObjects();
        benchmark::DoNotOptimize(currencies.data());
    }
}
BENCHMARK(BM_SharedCatalogSupportedCurrencies)->Unit(benchmark::kMicrosecond);

void BM_SharedCatalogLookup(benchmark::State& state) {
    offline();
    for (auto _ : state) {
        auto currency = KTCurrencyManager::shared().getCurrencyObject("EUR");
        benchmark::DoNotOptimize(currency);
    }
}
BENCHMARK(BM_SharedCatalogLookup);

void BM_RegionMap(benchmark::State& state) {
    const auto bundle = KTForexBundle::find();
    for (auto _ : state) {
        auto regions = KTCurrencyManager::getPreferredRegionData(*bundle);
        benchmark::DoNotOptimize(regions);
    }
}
BENCHMARK(BM_RegionMap)->Unit(benchmark::kMicrosecond);

void BM_CurrencyDetail(benchmark::State& state) {
    const auto bundle = KTForexBundle::find();
    for (auto _ : state) {
        auto detail = KTCurrencyManager::getCurrencyDetail("EUR", *bundle);
        benchmark::DoNotOptimize(detail);
    }
}
BENCHMARK(BM_CurrencyDetail)->Unit(benchmark::kMicrosecond);

void BM_AutoLocale(benchmark::State& state) {
    const auto bundle = KTForexBundle::find();
    for (auto _ : state) {
        auto locale = KTCurrencyManager::getCurrencyAutoLocale("EUR", false, *bundle);
        benchmark::DoNotOptimize(locale);
    }
}
BENCHMARK(BM_AutoLocale)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
