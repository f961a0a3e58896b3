/*
 * Turns a configured currency pair into widget entries. A request without a complete configuration
 * is answered at once with a prompt to configure. Otherwise ConfiguredPair gathers pair, period
 * and board, the chart service delivers the series, and a callback builds the entry from a
 * DatedChart. A snapshot stops there, while a timeline also appends the latest rate from a second
 * service and picks the reload date. The callbacks can run after the request has returned, so they
 * hold their own copies and do not use the provider.
 */
#include "extensions/widgets/GraphWidgetProvider.hpp"

#include <algorithm>
#include <utility>

#include "app/preferences/UserDefaultsManager.hpp"
#include "extensions/widgets/SampleChartSeries.hpp"
#include "packages/rates/KTChartValues.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/foundation/StringTable.hpp"

namespace {

// Snapshot and timeline pass the same prefix, so both ask for the same cached series.
constexpr const char* kChartCachePrefix = "app";

// `remove` only shifts the kept codes forward, and `erase` then cuts off the rest. Every
// occurrence goes: USD, EUR, USD without USD leaves EUR. A code that is not in the list changes
// nothing.
std::vector<std::string> removingCode(std::vector<std::string> list, const std::string& code) {
    list.erase(std::remove(list.begin(), list.end(), code), list.end());
    return list;
}

// The favourites without the converter's input and output currencies.
std::vector<std::string> placeholderBoard() {
    auto board =
        removingCode(UserDefaultsManager::favouriteCurrencies(), UserDefaultsManager::inputCurrencyCode());
    return removingCode(std::move(board), UserDefaultsManager::outputCurrencyCode());
}

std::string configureText() {
    return foundation::T("Configure Widget");
}

// A chart's values and the dates they stand at.
struct DatedChart {
    // Both vectors are matched by index, so each value added needs its date added with it.
    std::vector<double> values;
    std::vector<double> dates;

    void append(const std::vector<KTChartValues>& points) {
        for (const auto& p : points) {
            values.push_back(p.value);
            dates.push_back(p.date.timeIntervalSince1970());
        }
    }
};

// Appends the latest rate of the pair read through `latest` at its download date and answers that
// date, when the latest rates hold both.
std::optional<foundation::Date> appendLatestRate(const std::shared_ptr<KTForex>& service,
                                                 const std::string& from, const std::string& to,
                                                 DatedChart& chart) {
    // All checks come before the two pushes, so an early return leaves the chart untouched and its
    // vectors equal in length.
    if (!service) return std::nullopt;
    auto latest = service->latestExchangeData();
    if (!latest || !latest->downloadedOn) return std::nullopt;
    auto rate = latest->getExchangeRate(from, to);
    if (!rate) return std::nullopt;
    chart.values.push_back(*rate);
    chart.dates.push_back(latest->downloadedOn->timeIntervalSince1970());
    return latest->downloadedOn;
}

// What a request for a configured intent asks the rate service: its pair, its period, and the
// favourites without the pair for the board.
struct ConfiguredPair {
    std::string from, to;
    GraphWidgetProvider::ChartPeriod period;
    std::vector<std::string> board;
    static ConfiguredPair of(const GraphWidgetConfigIntent& intent) {
        // Needs an intent with both currencies set, since they are dereferenced here; both callers
        // test isConfigured() first.
        ConfiguredPair p{intent.fromCurrency()->displayString(),
                         intent.toCurrency()->displayString(),
                         GraphWidgetProvider::chartPeriod(intent.chartDaysRaw()),
                         {}};
        // Filled in last because it needs the pair: favourites USD, EUR, JPY with USD to EUR leave
        // JPY.
        p.board = removingCode(removingCode(UserDefaultsManager::favouriteCurrencies(), p.to), p.from);
        return p;
    }
};

} // namespace

GraphWidgetProvider::Services GraphWidgetProvider::Services::system() {
    // Both are functions, so no service is fetched or made until a request calls them.
    return {[] { return KTCurrencyManager::shared().forex(); }, [] { return KTForex::init(); }};
}

GraphWidgetProvider::GraphWidgetProvider(Services services) : services_(std::move(services)) {}

std::shared_ptr<GraphWidgetConfigIntent> GraphWidgetProvider::placeholderIntent() {
    auto intent = std::make_shared<GraphWidgetConfigIntent>();
    intent->setFromCurrency(std::make_shared<INCurrency>("USD", "USD", ""));
    intent->setToCurrency(std::make_shared<INCurrency>("EUR", "EUR", ""));
    return intent;
}

GraphWidgetEntry GraphWidgetProvider::placeholder() const {
    // chartDates is left at its empty default, so the sample points stand evenly.
    return {foundation::Date::now(), SampleChartSeries::values(), placeholderIntent(), placeholderBoard(),
            std::nullopt};
}

GraphWidgetProvider::ChartPeriod GraphWidgetProvider::chartPeriod(long long chartDays) {
    // Days count only when months is empty: 1 gives {7, none}, while 4 gives {0, 6}.
    switch (chartDays) {
    case 1:
        return {7, std::nullopt};
    case 2:
        return {0, 1};
    case 4:
        return {0, 6};
    case 5:
        return {0, 12};
    default:
        return {0, 3};
    }
}

int GraphWidgetProvider::refreshMinutes(UpdateFrequency frequency) {
    return minutes(frequency);
}

foundation::Date GraphWidgetProvider::nextReload(foundation::Date entryDate, UpdateFrequency frequency,
                                                 foundation::Date now) {
    // With a frequency of 60 minutes and an entry of 10:00, a call at 10:20 gives 11:00. At 14:00
    // that moment has passed, so the result is 14:05.
    foundation::Date wanted = entryDate.addingTimeInterval(refreshMinutes(frequency) * 60.0);
    return std::max(wanted, now.addingTimeInterval(kMinimumReloadSeconds));
}

void GraphWidgetProvider::getSnapshot(std::shared_ptr<const GraphWidgetConfigIntent> intent,
                                      EntryCompletion completion) const {
    if (!intent || !intent->isConfigured()) {
        // The sample curve goes along with the prompt here, whereas an unconfigured timeline entry
        // has no points. The intent may be null and is passed on as it is.
        return completion({foundation::Date::now(), SampleChartSeries::values(), std::move(intent),
                           placeholderBoard(), configureText()});
    }
    const ConfiguredPair p = ConfiguredPair::of(*intent);
    services_.chartService()->getChartData(
        p.from, p.to, p.period.days, p.period.months, kChartCachePrefix,
        [intent, to = p.to, board = p.board,
         completion = std::move(completion)](KTForex::ChartResult result) {
            if (result.isFailure()) {
                return completion(
                    {foundation::Date::now(), {}, intent, board, result.error().localizedDescription()});
            }
            DatedChart chart;
            // A series without rates for the target currency gives an empty chart and no error
            // text.
            if (auto points = result.value().getChartRates(to)) chart.append(*points);
            completion({foundation::Date::now(), std::move(chart.values), intent, board, std::nullopt,
                        std::move(chart.dates)});
        });
}

void GraphWidgetProvider::getTimeline(std::shared_ptr<const GraphWidgetConfigIntent> intent,
                                      TimelineCompletion completion) const {
    // Read before the configuration check because the unconfigured entry shows the favourites in
    // full; a configured one uses the board without its pair.
    auto favourites = UserDefaultsManager::favouriteCurrencies();
    if (!intent || !intent->isConfigured()) {
        GraphWidgetEntry entry{
            foundation::Date::now(), {}, std::move(intent), std::move(favourites), configureText()};
        return completion({{std::move(entry)}, TimelineReloadPolicy::atEnd()});
    }
    const ConfiguredPair p = ConfiguredPair::of(*intent);
    services_.chartService()->getChartData(
        p.from, p.to, p.period.days, p.period.months, kChartCachePrefix,
        [intent, from = p.from, to = p.to, board = p.board, makeLatest = services_.makeLatestService,
         completion = std::move(completion)](KTForex::ChartResult result) {
            // Read once, so the fallback entry date and the reload limits are measured from the
            // same moment.
            const foundation::Date now = foundation::Date::now();
            DatedChart chart;
            foundation::Date entryDate = now;
            // A new service reads the latest rates cached by whichever process downloaded last. It
            // may start a download of its own, which keeps what it needs alive past this point.
            auto latestService = makeLatest ? makeLatest() : nullptr;
            if (result.isSuccess()) {
                // The series goes in before the latest rate, which keeps the points oldest first.
                if (auto points = result.value().getChartRates(to)) chart.append(*points);
                // The entry is dated by the latest rate's download, failing that by the series'
                // download, and failing both it stays at now.
                if (auto downloaded = appendLatestRate(latestService, from, to, chart))
                    entryDate = *downloaded;
                else if (result.value().downloadedOn)
                    entryDate = *result.value().downloadedOn;
                const auto policy = TimelineReloadPolicy::after(
                    nextReload(entryDate, UserDefaultsManager::updateFrequencySelected(), now));
                GraphWidgetEntry entry{entryDate,    std::move(chart.values), intent, board,
                                       std::nullopt, std::move(chart.dates)};
                return completion({{std::move(entry)}, policy});
            }
            // A failed series can still give a chart of one point when a latest rate is cached.
            if (auto downloaded = appendLatestRate(latestService, from, to, chart)) entryDate = *downloaded;
            // Counted from now and not from the entry date or the user's frequency: a failure at
            // 10:00 asks again at 10:30.
            const auto policy = TimelineReloadPolicy::after(now.addingTimeInterval(kFailureReloadSeconds));
            std::optional<std::string> error;
            // The error text takes the chart's place, so it is set only when there is no point to
            // draw.
            if (chart.values.empty()) error = result.error().localizedDescription();
            GraphWidgetEntry entry{entryDate, std::move(chart.values), intent,
                                   board,     std::move(error),        std::move(chart.dates)};
            completion({{std::move(entry)}, policy});
        });
}
