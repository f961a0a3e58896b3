// The currency picker's work per keystroke of a search over the whole catalog, the list rebuilt
// without a search, and one redraw of the section index with every title. Target: 2 ms each.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "app/interface-kit/KTCollectionViewIndex.hpp"
#include "app/pickers/CurrencyList.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/URLSession.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/network/PathMonitor.hpp"
#include "platform/ui/View.hpp"

namespace {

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

// A private home, no network, en_US.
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

// One keystroke: the text so far, matched against every code, name and country name.
void BM_SearchKeystroke(benchmark::State& state) {
    offline();
    CurrencyList list(KTCurrencyManager::shared());
    list.setSearchString("u");
    list.loadCurrencyData(); // the folded texts are made once per language
    const std::string typed = "united";
    std::size_t i = 0;
    for (auto _ : state) {
        list.setSearchString(typed.substr(0, i % typed.size() + 1));
        list.loadCurrencyData();
        benchmark::DoNotOptimize(list.searchCurrencyData().data());
        ++i;
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond);

// Clearing the search: favourites, the whole list and the index titles again.
void BM_ListWithoutSearch(benchmark::State& state) {
    offline();
    CurrencyList list(KTCurrencyManager::shared());
    for (auto _ : state) {
        list.loadCurrencyData();
        benchmark::DoNotOptimize(list.indexTitles().data());
    }
}
BENCHMARK(BM_ListWithoutSearch)->Unit(benchmark::kMicrosecond);

// The section index with every title, set and drawn into a bitmap at the phone's scale.
void BM_IndexRedraw(benchmark::State& state) {
    offline();
    CurrencyList list(KTCurrencyManager::shared());
    list.loadCurrencyData();
    auto index = ui::make<KTCollectionViewIndex>(ui::Rect{0, 0, 20, 480});
    const graphics::ImageRenderer renderer(graphics::Size{20, 480}, 2);
    for (auto _ : state) {
        index->setIndexTitles(list.indexTitles());
        auto image =
            renderer.image([&](graphics::GraphicsContext& ctx) { index->draw(ctx, index->bounds()); });
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_IndexRedraw)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
