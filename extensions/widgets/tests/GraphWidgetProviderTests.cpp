// The rate-graph widget's provider against a rate server on 127.0.0.1: chart periods, the board,
// the latest rate appended, failures with and without cached rates, reload times.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <set>

#include "extensions/widgets/GraphWidget.hpp"
#include "extensions/widgets/SampleChartSeries.hpp"
#include "extensions/widgets/tests/support/WidgetsTestSupport.hpp"

namespace {

using widgets_testing::WidgetsTest;
using Period = GraphWidgetProvider::ChartPeriod;

constexpr double kMinute = 60;

// The configured chart days are a choice number, not a count of days. Choice 1 gives seven days
// with no months; 2, 4 and 5 give zero days with 1, 6 and 12 months; an unset 0, the regular 3 and
// the unknown 9 share the three-month answer.
TEST(GraphWidgetPeriodTest, ChartDaysAskForDaysOrMonths) {
    struct Row {
        long long chartDays;
        Period period;
    };
    for (Row row : {Row{1, {7, std::nullopt}}, Row{2, {0, 1}}, Row{4, {0, 6}}, Row{5, {0, 12}},
                    Row{0, {0, 3}}, Row{3, {0, 3}}, Row{9, {0, 3}}})
        EXPECT_EQ(GraphWidgetProvider::chartPeriod(row.chartDays), row.period) << row.chartDays;
}

// The reload time counts from the rates' download, but may not come sooner than five minutes after
// the present moment.
TEST(GraphWidgetReloadTest, FrequencyMinutesWithAFiveMinuteFloor) {
    // A fixed moment keeps the expected dates free of the real clock, so they can be compared
    // exactly.
    const foundation::Date now{1000000};
    struct Row {
        UpdateFrequency frequency;
        int minutes;
    };
    for (Row row : {Row{UpdateFrequency::fiveMinutes, 5}, Row{UpdateFrequency::fifteenMinutes, 15},
                    Row{UpdateFrequency::oneHour, 60}, Row{UpdateFrequency::twoHour, 120},
                    Row{UpdateFrequency::everyDay, 1440}, Row{UpdateFrequency::manually, 525600}}) {
        EXPECT_EQ(GraphWidgetProvider::refreshMinutes(row.frequency), row.minutes);
        // With the download at the present moment, the reload lies exactly the row's minutes
        // ahead. The fiveMinutes row lands just on the floor, so the floor changes no row here.
        EXPECT_EQ(GraphWidgetProvider::nextReload(now, row.frequency, now),
                  now.addingTimeInterval(row.minutes * kMinute));
    }
    // Rates downloaded two days ago: their reload time is long past, so five minutes from now.
    const foundation::Date old = now.addingTimeInterval(-2 * 86400);
    // Two days back plus 60 minutes is still 47 hours in the past, so the floor decides.
    EXPECT_EQ(GraphWidgetProvider::nextReload(old, UpdateFrequency::oneHour, now),
              now.addingTimeInterval(5 * kMinute));
    // 525600 minutes are 365 days, so even counted from a download two days ago the reload is 363
    // days ahead. The floor does not apply, and the date follows the download, not the present.
    EXPECT_EQ(GraphWidgetProvider::nextReload(old, UpdateFrequency::manually, now),
              old.addingTimeInterval(525600 * kMinute));
}

// The sample holds dates and rates as text, while values() gives the same rates as numbers in the
// same order; the loop below relies on one index serving both.
TEST(GraphWidgetSampleTest, PlaceholderSeriesIsAYearOfRates) {
    const auto& pairs = SampleChartSeries::pairs();
    const auto values = SampleChartSeries::values();
    ASSERT_EQ(pairs.size(), 365u);
    ASSERT_EQ(values.size(), 365u);
    // From 5 August 2019 to 3 August 2020 is 364 days, as February 2020 has 29. Counting both ends
    // that makes 365 dates, the size asserted above.
    EXPECT_EQ(pairs.front().first, "2019-08-05T00:00:00.000Z");
    EXPECT_EQ(pairs.back().first, "2020-08-03T00:00:00.000Z");
    // The text keeps its trailing zeros; the number read from it must equal 71.53 exactly.
    EXPECT_EQ(pairs.front().second, "71.53000000");
    EXPECT_EQ(values[0], 71.53);
    EXPECT_EQ(values[1], 71.255);
    EXPECT_EQ(values[2], 71.2425);
    EXPECT_EQ(values.back(), 75.1313);
    std::set<std::string> days;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        days.insert(pairs[i].first);
        // The timestamps share one fixed-width layout with the year first, so comparing them as
        // text compares them in time. The first has no predecessor and is skipped.
        if (i) {
            EXPECT_LT(pairs[i - 1].first, pairs[i].first);
        }
        // Both bounds are close to the sample's own rates, so one that was misread as 0 or lost
        // its decimal point would fall outside them.
        EXPECT_GE(values[i], 70.4809);
        EXPECT_LE(values[i], 77.33);
    }
    EXPECT_EQ(days.size(), 365u) << "no day twice";
}

// The board leaves out the converter's two currencies, not the two in the placeholder's
// configuration: without GBP and JPY the five favourites become USD, EUR and CHF, although the
// configuration shows USD to EUR.
TEST_F(WidgetsTest, PlaceholderShowsTheSampleAndTheFavouritesBesideTheConverterPair) {
    UserDefaultsManager::setFavouriteCurrencies({"USD", "EUR", "GBP", "JPY", "CHF"});
    UserDefaultsManager::setInputCurrencyCode("GBP");
    UserDefaultsManager::setOutputCurrencyCode("JPY");
    const auto entry = provider.placeholder();
    EXPECT_EQ(entry.chartData.size(), 365u);
    EXPECT_EQ(entry.exchangeBoardCurrencies, (std::vector<std::string>{"USD", "EUR", "CHF"}));
    EXPECT_EQ(entry.configuration->fromCurrency()->displayString(), "USD");
    EXPECT_EQ(entry.configuration->toCurrency()->displayString(), "EUR");
    EXPECT_EQ(entry.configuration->toCurrency()->pronunciationHint(), "");
    // Choice 0 is the one that chartPeriod turns into three months.
    EXPECT_EQ(entry.configuration->chartDaysRaw(), 0);
    EXPECT_FALSE(entry.errorMessage);
}

// A pair lacking either currency counts as not configured. Timeline and snapshot give the same
// message but differ in the rest: the timeline has no chart and the whole favourites list, the
// snapshot has the sample chart and a filtered board.
TEST_F(WidgetsTest, NotConfiguredAsksToBeConfigured) {
    UserDefaultsManager::setFavouriteCurrencies({"USD", "EUR", "USD", "GBP"});
    UserDefaultsManager::setInputCurrencyCode("USD");
    UserDefaultsManager::setOutputCurrencyCode("EUR");
    const auto t = timeline(pair("USD", nullptr));
    ASSERT_EQ(t.entries.size(), 1u);
    EXPECT_EQ(t.entries[0].errorMessage, "Configure Widget");
    EXPECT_TRUE(t.entries[0].chartData.empty());
    // Nothing is filtered here: the converter's USD and EUR stay, and the repeated USD is kept in
    // its place.
    EXPECT_EQ(t.entries[0].exchangeBoardCurrencies, (std::vector<std::string>{"USD", "EUR", "USD", "GBP"}));
    EXPECT_EQ(t.policy.kind, TimelineReloadPolicy::Kind::atEnd);

    const auto s = snapshot(pair(nullptr, "EUR"));
    EXPECT_EQ(s.errorMessage, "Configure Widget");
    EXPECT_EQ(s.chartData.size(), 365u) << "the snapshot shows the sample chart";
    // Filtering removes every copy of a currency, so both USD entries and EUR go and only GBP is
    // left.
    EXPECT_EQ(s.exchangeBoardCurrencies, (std::vector<std::string>{"GBP"}));
    // An incomplete pair has no series to ask for. The list may be empty, so that is tested before
    // its last element is read.
    EXPECT_TRUE(server.requests().empty() || server.requests().back().path != "/time-series");
}

// The latest rates must be in the cache before the timeline is asked for, since their download
// time dates the entry and starts the reload count.
TEST_F(WidgetsTest, TimelineAppendsTheLatestRateAndDatesTheEntryAtItsDownload) {
    UserDefaultsManager::setFavouriteCurrencies({"USD", "EUR", "USD", "GBP"});
    const foundation::Date downloaded = foundation::Date::now().addingTimeInterval(-10 * kMinute);
    cacheLatestRates(downloaded);
    const auto t = timeline(pair("USD", "EUR"));
    ASSERT_EQ(t.entries.size(), 1u);
    const auto& entry = t.entries[0];
    // The series gives 30 points and the latest rate adds one. Index 29 is therefore the series'
    // last point and index 30 the added rate.
    ASSERT_EQ(entry.chartData.size(), 31u);
    EXPECT_DOUBLE_EQ(entry.chartData.front(), 0.9);
    EXPECT_DOUBLE_EQ(entry.chartData[29], 0.929);
    EXPECT_EQ(entry.chartData.back(), 0.95) << "the latest rate last";
    EXPECT_EQ(entry.date, downloaded);
    // Each point carries its date for the chart: the series' days, then the latest rate's download.
    ASSERT_EQ(entry.chartDates.size(), 31u);
    EXPECT_EQ(entry.chartDates[1] - entry.chartDates[0], 86400);
    // Dividing by 86400, rounding down and multiplying back drops the time of day, so the check
    // holds at whatever hour the first point is dated.
    EXPECT_EQ(std::floor(entry.chartDates[0] / 86400) * 86400, 1764633600) << "on 2 December 2025 (UTC)";
    EXPECT_EQ(entry.chartDates.back(), downloaded.timeIntervalSince1970());
    EXPECT_EQ(entry.exchangeBoardCurrencies, (std::vector<std::string>{"GBP"}));
    EXPECT_FALSE(entry.errorMessage);
    // twoHour when nothing is stored: two hours after the download.
    EXPECT_EQ(t.policy.kind, TimelineReloadPolicy::Kind::after);
    // Ten minutes of the two hours have already passed, which puts the reload 110 minutes ahead,
    // well clear of the five-minute floor.
    EXPECT_EQ(t.policy.date, downloaded.addingTimeInterval(120 * kMinute));
    // One timeline makes one service for the latest rates; the snapshot test below expects none.
    EXPECT_EQ(latestServicesMade, 1);
    // The chart came from the shared service's "app" cache of seven days.
    EXPECT_TRUE(std::filesystem::exists(KTForex::cacheDirectory() /
                                        (KTForex::chartFileName("app", "USD", "EUR", 0, 3) + ".plist")));
}

TEST_F(WidgetsTest, ManualUpdatesReloadAYearLaterAndOldRatesFiveMinutesFromNow) {
    const foundation::Date downloaded = foundation::Date::now().addingTimeInterval(-10 * kMinute);
    cacheLatestRates(downloaded);
    UserDefaultsManager::setUpdateFrequencySelected(UpdateFrequency::manually);
    auto t = timeline(pair("USD", "EUR", 1));
    // The year starts at the download ten minutes ago, not at the moment the timeline is asked
    // for.
    EXPECT_EQ(t.policy.date, downloaded.addingTimeInterval(525600 * kMinute));
    // Chart choice 1 is kept under a name with 7 days and no months, the same two values that
    // chartPeriod gives for it.
    EXPECT_TRUE(
        std::filesystem::exists(KTForex::cacheDirectory() /
                                (KTForex::chartFileName("app", "USD", "EUR", 7, std::nullopt) + ".plist")));

    // Latest rates from two days ago (still read, though stale) must not ask for a reload in the past.
    const foundation::Date old = foundation::Date::now().addingTimeInterval(-2 * 86400);
    cacheLatestRates(old);
    UserDefaultsManager::setUpdateFrequencySelected(UpdateFrequency::fiveMinutes);
    t = timeline(pair("USD", "EUR", 1));
    // The floor moves only the reload; the entry still carries the true age of its rates.
    EXPECT_EQ(t.entries[0].date, old);
    // Five minutes after the old download is almost two days past, so the count starts from the
    // present. Exact equality needs a clock that reads the same here as it did inside the
    // provider.
    EXPECT_EQ(t.policy.date, foundation::Date::now().addingTimeInterval(5 * kMinute));
}

// When the series fails but latest rates are cached, the chart shrinks to that single rate, dated
// at its download, and no error is shown.
TEST_F(WidgetsTest, FailedSeriesFallsBackToTheCachedLatestRate) {
    server.setReply("/time-series", {500, "application/json", R"({"error":"Server exploded"})"});
    const foundation::Date downloaded = foundation::Date::now().addingTimeInterval(-3 * kMinute);
    cacheLatestRates(downloaded);
    auto t = timeline(pair("USD", "GBP"));
    ASSERT_EQ(t.entries.size(), 1u);
    EXPECT_EQ(t.entries[0].chartData, std::vector<double>{0.8});
    EXPECT_EQ(t.entries[0].date, downloaded);
    EXPECT_FALSE(t.entries[0].errorMessage);
    EXPECT_EQ(t.policy.kind, TimelineReloadPolicy::Kind::after);
    // After a failure the next try is 30 minutes from now. Neither the download three minutes ago
    // nor the two-hour default frequency has a part in it.
    EXPECT_EQ(t.policy.date, foundation::Date::now().addingTimeInterval(30 * kMinute));
}

TEST_F(WidgetsTest, FailedSeriesWithoutCachedRatesShowsTheError) {
    server.setReply("/time-series", {500, "application/json", R"({"error":"Server exploded"})"});
    // The new rate service finds no cache and starts a download that outlives the timeline; were it
    // over first, its failure would serve the backup rates, so the backup here is none that reads.
    const auto unreadable = home.path() / "backup-latest.plist";
    // The test means nothing without this file, so a failed write ends it here.
    ASSERT_TRUE(foundation::files::writeAtomically(unreadable, "not rates").isSuccess());
    services.backupResource = [unreadable] { return std::optional<std::filesystem::path>(unreadable); };
    server.setReply("/fetch-all", {503, "application/json", R"({"error":"unavailable"})", 0.3});
    const auto t = timeline(pair("USD", "GBP"));
    ASSERT_EQ(t.entries.size(), 1u);
    EXPECT_TRUE(t.entries[0].chartData.empty());
    // The text is dereferenced below, so a missing message must stop the test first.
    ASSERT_TRUE(t.entries[0].errorMessage);
    // Only the server's own words are looked for, which leaves room for other text around them.
    EXPECT_NE(t.entries[0].errorMessage->find("Server exploded"), std::string::npos)
        << *t.entries[0].errorMessage;
    // Without any rates there is no download time to use, so the entry is dated at the present.
    EXPECT_EQ(t.entries[0].date, foundation::Date::now());
    EXPECT_EQ(t.policy.date, foundation::Date::now().addingTimeInterval(30 * kMinute));
    // The dropped service's download still completes safely.
    EXPECT_TRUE(session->waitUntilIdle(20));
}

// A snapshot uses the series only. Rates cached at this very moment are neither appended nor asked
// for, so the count stays at 30 where a timeline has 31.
TEST_F(WidgetsTest, SnapshotShowsTheSeriesAloneAndAFailureAsText) {
    cacheLatestRates(foundation::Date::now());
    auto s = snapshot(pair("USD", "EUR", 2));
    EXPECT_EQ(s.chartData.size(), 30u) << "no latest rate in a snapshot";
    EXPECT_FALSE(s.errorMessage);
    EXPECT_EQ(latestServicesMade, 0);

    // A series without the to-currency: nothing to draw, nothing to report.
    s = snapshot(pair("USD", "CHF", 2));
    EXPECT_TRUE(s.chartData.empty());
    EXPECT_FALSE(s.errorMessage);

    server.setReply("/time-series", {500, "application/json", R"({"error":"Server exploded"})"});
    // Cached charts are named by pair and period. This test has not asked for USD to JPY over six
    // months before, so no chart kept from the calls above can hide the failure.
    s = snapshot(pair("USD", "JPY", 4));
    EXPECT_TRUE(s.chartData.empty());
    EXPECT_TRUE(s.errorMessage);
}

TEST(GraphWidgetDeclarationTest, KindTextsAndFamilies) {
    const auto d = GraphWidget::declaration();
    EXPECT_EQ(d.kind, "com.halvenworks.quondel.quondel-widget");
    EXPECT_EQ(d.displayName, "Varnel");
    EXPECT_EQ(d.description, "Keep track of the currency value.");
    using F = declarative::WidgetFamily;
    // The comparison includes the order of the families, not just which ones are present.
    EXPECT_EQ(d.supportedFamilies,
              (std::vector<F>{F::systemSmall, F::systemMedium, F::systemLarge, F::accessoryRectangular}));
    EXPECT_EQ(d.intentClass, "GraphWidgetConfigIntent");
}

} // namespace
