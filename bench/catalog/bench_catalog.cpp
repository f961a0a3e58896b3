// Cold creation of the currency catalog: find the package's bundle, read and decode the currency
// list and the region map, as a process does on first use.
#include <benchmark/benchmark.h>

#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForexBundle.hpp"

static void BM_CatalogColdCreation(benchmark::State& state) {
    for (auto _ : state) {
        const auto bundle = KTForexBundle::find();
        if (!bundle) {
            state.SkipWithError("resource bundle not found");
            return;
        }
        auto currencies = KTCurrencyManager::loadCurrencyData(*bundle);
        auto regions = KTCurrencyManager::getPreferredRegionData(*bundle);
        benchmark::DoNotOptimize(currencies);
        benchmark::DoNotOptimize(regions);
    }
}
BENCHMARK(BM_CatalogColdCreation)->Unit(benchmark::kMicrosecond);

static void BM_CurrencyDetail(benchmark::State& state) {
    const auto bundle = KTForexBundle::find();
    for (auto _ : state) {
        auto detail = KTCurrencyManager::getCurrencyDetail("EUR", *bundle);
        benchmark::DoNotOptimize(detail);
    }
}
BENCHMARK(BM_CurrencyDetail)->Unit(benchmark::kMicrosecond);

static void BM_AutoLocale(benchmark::State& state) {
    const auto bundle = KTForexBundle::find();
    for (auto _ : state) {
        auto locale = KTCurrencyManager::getCurrencyAutoLocale("EUR", false, *bundle);
        benchmark::DoNotOptimize(locale);
    }
}
BENCHMARK(BM_AutoLocale)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
