// The detector on a made-up shop page: text detection (what the action extension runs on shared
// text) and the conversion of page markup (what the web-page extension runs), at 20 KB, 200 KB and
// 2 MB, so the growth with size shows. No peer library does this job.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ShopPage.hpp"
#include "packages/detector/CurrencyDetectorCatalog.hpp"
#include "packages/detector/KTCurrencyDetector.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/NumberFormatter.hpp"

namespace {

// The bundled catalog with a fixed rate, so no rate service is needed.
class FixedRateCatalog : public CurrencyDetectorCatalog {
  public:
    std::optional<double> exchangeRate(std::string_view, std::string_view) const override { return 0.92; }
};

void setUp() {
    static bool done = [] {
        // The catalog's shared rate service keeps its files in a folder of its own here, offline.
        static std::string home = (std::filesystem::temp_directory_path() / "varnel-bench-XXXXXX").string();
        if (!mkdtemp(home.data())) std::abort();
        setenv("VARNEL_HOME", home.c_str(), 1);
        setenv("VARNEL_TESTING", "1", 1);
        std::atexit([] { std::filesystem::remove_all(home); });
        foundation::Locale::setCurrent(foundation::Locale("en_US"));
        static foundation::Shared<CurrencyDetectorCatalog>::Override catalog{
            std::make_shared<FixedRateCatalog>()};
        return true;
    }();
    (void)done;
}

void detect(benchmark::State& state, const std::string& text) {
    foundation::NumberFormatter dollars;
    dollars.setCurrencyCode("USD");
    std::size_t found = 0;
    for (auto _ : state) {
        auto records = KTCurrencyDetector::detectCurrencyFromText(text, dollars, false);
        found = records.size();
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["amounts"] = static_cast<double>(found);
}

// The page as it arrives: markup with a price in every product card.
void BM_DetectInPage(benchmark::State& state) {
    setUp();
    detect(state, ShopPage::markup(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_DetectInPage)->Arg(20'000)->Arg(200'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

// The page's text alone: a price every 170 bytes or so, the densest case.
void BM_DetectInPageText(benchmark::State& state) {
    setUp();
    detect(state, ShopPage::text(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_DetectInPageText)->Arg(20'000)->Arg(200'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

void BM_ConvertMarkup(benchmark::State& state) {
    setUp();
    const std::string page = ShopPage::markup(static_cast<std::size_t>(state.range(0)));
    const foundation::Locale english("en_US");
    std::size_t length = 0;
    for (auto _ : state) {
        KTCurrencyDetector::convertCurrenciesInHTML(page, "USD", english, "EUR", english, false, true, false,
                                                    std::nullopt, [&](KTCurrencyDetector::HTMLResult result) {
                                                        length =
                                                            result.isSuccess() ? result.value().size() : 0;
                                                    });
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
    state.counters["converted"] = length ? 1 : 0;
}
BENCHMARK(BM_ConvertMarkup)->Arg(20'000)->Arg(200'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
