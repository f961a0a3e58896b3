// Formatting one converted amount as the converter does on every key press: a currency formatter
// for the amount, then its text.
#include <benchmark/benchmark.h>
#include <unicode/decimfmt.h>

#include "app/preferences/FormatterManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/Locale.hpp"

namespace {

void pinLocale() {
    static bool done = [] {
        foundation::Locale::setCurrent(foundation::Locale("en_US"));
        KTCurrencyManager::shared();
        return true;
    }();
    (void)done;
}

// The result label's formatter and the panel's result text, per key press.
void BM_ConverterKeyPress(benchmark::State& state) {
    pinLocale();
    double amount = 1234.5678;
    for (auto _ : state) {
        auto label = FormatterManager::currencyFormatter(amount, "EUR", false, false,
                                                         KTCurrencyDecimal::auto_, false, true);
        auto text = FormatterManager::currencyFormatter(amount, "EUR", false, true, KTCurrencyDecimal::auto_,
                                                        true, false)
                        ->string(amount);
        benchmark::DoNotOptimize(label);
        benchmark::DoNotOptimize(text);
        amount += 0.37;
    }
}
BENCHMARK(BM_ConverterKeyPress);

void BM_CurrencyFormatterOneAmount(benchmark::State& state) {
    pinLocale();
    double amount = 1234.5678;
    for (auto _ : state) {
        auto text = FormatterManager::currencyFormatter(amount, "EUR", false, false, KTCurrencyDecimal::auto_,
                                                        false, true)
                        ->string(amount);
        benchmark::DoNotOptimize(text);
        amount += 0.37;
    }
}
BENCHMARK(BM_CurrencyFormatterOneAmount);

// Peer: a fresh ICU currency format per amount, as without the cache of built formats.
void BM_FreshIcuCurrencyFormat(benchmark::State& state) {
    double amount = 1234.5678;
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> f(
            icu::NumberFormat::createInstance(icu::Locale("en_US"), UNUM_CURRENCY, status));
        f->setCurrency(u"EUR", status);
        f->setMinimumFractionDigits(0);
        f->setMaximumFractionDigits(0);
        icu::UnicodeString out;
        f->format(amount, out);
        benchmark::DoNotOptimize(out);
        amount += 0.37;
    }
}
BENCHMARK(BM_FreshIcuCurrencyFormat);

} // namespace

BENCHMARK_MAIN();
