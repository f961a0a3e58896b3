// The store of saved conversions with years of records: the newest record (answered from an
// index, so flat in the number of records), all live records, the day map the bookmark list
// shows, and one add with its change notification.
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <memory>
#include <string_view>

#include <benchmark/benchmark.h>

#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/bookmarks/QuondelTapeItemTable.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path;
    Folder() {
        char pattern[] = "/tmp/varnel-bench-bookmarks-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A store of `count` records, one every 15 minutes up to now (100 000 span about three years);
// one in 50 removed, one in 20 private.
std::shared_ptr<QuondelDBManager> storeOf(int count) {
    static Folder folder;
    static std::map<int, std::shared_ptr<QuondelDBManager>> stores;
    auto& store = stores[count];
    if (store) return store;
    store = QuondelDBManager::open(folder.path / ("store-" + std::to_string(count) + ".sqlite")).value();
    auto db = database::Database::open(store->file(), QuondelTapeItemTable::schema()).value();
    const auto now = foundation::Date::now();
    db->write([&](database::Database& d) -> database::Database::Outcome {
        for (int i = 0; i < count; ++i) {
            QuondelTapeItem item;
            item.title = i % 3 ? "Hotel Reservation" : "";
            item.inputCurrency = "GBP";
            item.outputCurrency = "USD";
            item.inputValue = 90 + i;
            item.conversionRate = 1.186;
            item.created_date = now.addingTimeInterval(-900.0 * (count - i));
            item.modified_date = item.created_date;
            item.created_device = "ThinkPad X1";
            item.isPrivate = i % 20 == 0;
            item.isDeleted = i % 50 == 0;
            auto insert = d.statement(QuondelTapeItemTable::insert);
            QuondelTapeItemTable::bind(insert.value(), item);
            if (auto r = insert.value().run(); !r) return r;
        }
        return database::Database::Outcome::success({});
    });
    foundation::RunLoop::main().runUntilIdle();
    return store;
}

void BM_LatestItem(benchmark::State& state) {
    auto store = storeOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(store->latestItem());
}
BENCHMARK(BM_LatestItem)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FetchAllItems(benchmark::State& state) {
    auto store = storeOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(store->fetchAllItems());
}
BENCHMARK(BM_FetchAllItems)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ItemsByDay(benchmark::State& state) {
    auto store = storeOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(store->itemsByDay());
}
BENCHMARK(BM_ItemsByDay)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One add to a store of 100 000 records, its notification delivered.
void BM_Add(benchmark::State& state) {
    auto store = storeOf(100000);
    for (auto _ : state) {
        QuondelTapeItem item;
        item.title = "Payment Due";
        item.inputCurrency = "GBP";
        item.outputCurrency = "USD";
        item.inputValue = 225;
        item.conversionRate = 1.392;
        benchmark::DoNotOptimize(store->add(item));
        foundation::RunLoop::main().runUntilIdle();
    }
}
BENCHMARK(BM_Add)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // With --warm-heap, memory a pass frees is kept for the next one, as in a long-running app,
    // so the figures show the store's own work rather than the cost of the kernel's first touch
    // of fresh pages (which is large on some virtual machines).
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--warm-heap") {
            ::mallopt(M_MMAP_THRESHOLD, 1 << 30);
            ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
