// Recognition of a phone-sized photo of a price tag (the engine limited to one core), the
// reading of amounts from its lines, and the hit rate over the generated price photos.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>

#include "app/scanner/ScannerAmountReader.hpp"
#include "app/scanner/tests/support/PricePhotos.hpp"
#include "platform/vision/TextRecognizer.hpp"
#include "platform/vision/testing/PricePhoto.hpp"

namespace {

const vision::NormalizedRect cardSheetRegion{0.1, 0.722, 0.8, 0.18};

graphics::Image phonePhoto(double noiseFreeDegrees) {
    return vision::testing::pricePhoto(
        1080, 1440,
        {{"Price $12.99", "DejaVu Sans", 96, 0.5, 0.19}, {"Fresh daily", "DejaVu Sans", 60, 0.5, 0.5}},
        noiseFreeDegrees, 7);
}

void BM_RecognizePhoneSizedPhoto(benchmark::State& state) {
    const auto photo = phonePhoto(1);
    vision::TextRecognizer recognizer;
    const vision::TextRecognitionOptions options{cardSheetRegion, vision::ImageOrientation::up, false};
    recognizer.perform(photo, options); // loads the language data
    for (auto _ : state) {
        benchmark::DoNotOptimize(recognizer.perform(photo, options));
    }
}
BENCHMARK(BM_RecognizePhoneSizedPhoto)->Unit(benchmark::kMillisecond);

void BM_RecognizeSidewaysWholePhoto(benchmark::State& state) {
    const auto photo = vision::testing::storedTurned(phonePhoto(0));
    vision::TextRecognizer recognizer;
    const vision::TextRecognitionOptions options{{}, vision::ImageOrientation::right, false};
    recognizer.perform(photo, options);
    for (auto _ : state) {
        benchmark::DoNotOptimize(recognizer.perform(photo, options));
    }
}
BENCHMARK(BM_RecognizeSidewaysWholePhoto)->Unit(benchmark::kMillisecond);

void BM_ReadAmountsOfLines(benchmark::State& state) {
    vision::TextRecognizer recognizer;
    const auto lines = recognizer.perform(phonePhoto(0), {});
    ScannerAmountReader::Settings settings;
    settings.fromCurrencyCode = "USD";
    settings.favouriteCurrencies = {"EUR", "GBP", "INR"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScannerAmountReader::detectAmounts(lines, settings));
    }
}
BENCHMARK(BM_ReadAmountsOfLines)->Unit(benchmark::kMicrosecond);

// Every generated price photo read once: the share whose first amount is the price in its currency,
// over all photos and per style of writing.
void BM_ReadGeneratedPricePhotos(benchmark::State& state) {
    vision::TextRecognizer recognizer;
    std::map<std::string, std::pair<int, int>> byStyle; // hits, photos
    for (auto _ : state) {
        byStyle.clear();
        for (const auto& photo : scannertest::pricePhotos()) {
            auto& [hits, photos] = byStyle[photo.style];
            hits += scannertest::readPricePhoto(recognizer, photo).hit ? 1 : 0;
            ++photos;
        }
    }
    int hits = 0, photos = 0;
    for (const auto& [style, counts] : byStyle) {
        state.counters[style + " hits"] = counts.first;
        state.counters[style + " photos"] = counts.second;
        hits += counts.first;
        photos += counts.second;
    }
    state.counters["hit rate"] = photos ? static_cast<double>(hits) / photos : 0;
}
BENCHMARK(BM_ReadGeneratedPricePhotos)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
