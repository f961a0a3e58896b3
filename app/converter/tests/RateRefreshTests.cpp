/*
 * Checks when the converter downloads rates, what happens to the shown result meanwhile, and how
 * the timer follows the chosen frequency. checkExchangeData() compares the age of the held rates
 * with that frequency: fresh rates mean a recalculation at once, stale or absent ones a download
 * whose answer brings the new result. The transport, the network status and the clock are all
 * under the test's control, so ages and timer ticks are exact.
 */
#include <gtest/gtest.h>

#include "app/converter/tests/support/ConverterTestSupport.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/widgets/WidgetCenter.hpp"

namespace {

using converter_testing::ConverterTest;
using rates_testing::FakeTransport;

class RateRefresh : public ConverterTest {
  protected:
    // A rate service whose cached rates are `age` seconds old (none: no rates, the service's own
    // first download found no connection).
    void rebuild(std::optional<double> age) {
        // Removed first, since a test may rebuild several times and rates cached by an earlier
        // round would otherwise stand in for "none".
        std::filesystem::remove(KTForex::cacheDirectory() / "latest.plist");
        if (age)
            cacheRates({{"EUR", 0.9}, {"GBP", 0.8}}, *age);
        else
            transport->reply("/fetch-all", FakeTransport::transportError("offline"));
        // The status is set before init() so that the service's own first download fails when
        // there are to be no rates. It turns satisfied again after settle(), so that the later
        // check can download. The model is made last, on the new service.
        monitor->setStatus(age ? network::PathStatus::satisfied : network::PathStatus::unsatisfied);
        forex = KTForex::init(services);
        settle();
        monitor->setStatus(network::PathStatus::satisfied);
        makeModel();
    }
    // Call it after rebuild() when that is given no age, because rebuild() then sets an offline
    // answer for the same path and would replace this one.
    void serveRates(double eur) {
        transport->reply("/fetch-all", FakeTransport::json(R"({"base":"USD","results":{"EUR":)" +
                                                           std::to_string(eur) + R"(,"GBP":0.8}})"));
        transport->reply("/crypto/fetch-prices", FakeTransport::json(R"({"prices":{"BTC/USD":50000}})"));
    }
    RateRefresher& refresher() { return model->rateRefresher(); }
};

TEST_F(RateRefresh, FreshRatesOnlyRecalculateStaleOnesDownload) {
    UserDefaultsManager::setUpdateFrequencySelected(UpdateFrequency::fiveMinutes);
    struct Row {
        const char* name;
        std::optional<double> age;
        bool downloads;
    };
    // With a limit of 300 seconds, 240 is fresh and 360 stale. The limit itself counts as stale,
    // so an age of exactly 300 downloads.
    const Row rows[] = {{"4 minutes old", 240.0, false},
                        {"6 minutes old", 360.0, true},
                        {"exactly 5 minutes old", 300.0, true},
                        {"no rates at all", std::nullopt, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        rebuild(row.age);
        serveRates(0.5);
        // Set before the recorder is cleared, so that the results counted below come from the
        // check and not from this input.
        model->setInputNumberString("10");
        recorder->clear();
        // Held, so that the rate service's own reload cannot answer before the check looks.
        transport->hold();
        model->checkExchangeData();
        transport->release();
        EXPECT_EQ(refresher().downloadsStarted(), row.downloads ? 1 : 0);
        EXPECT_EQ(refresher().timerInterval(), 300.0);
        if (!row.downloads) {
            // Recalculated with the held rates at once.
            ASSERT_EQ(recorder->results.size(), 1u);
            // 10 × 0.9 from the cache. The server offers 0.5, so a 5 here would mean that a
            // download had slipped in.
            EXPECT_DOUBLE_EQ(shownResult().shown, 9);
            continue;
        }
        EXPECT_TRUE(recorder->results.empty()); // nothing changes until the download ends
        settle();
        EXPECT_DOUBLE_EQ(shownResult().shown, 5);
    }
}

TEST_F(RateRefresh, ASuccessfulDownloadReloadsTheWidgets) {
    serveRates(0.9); // the same rates still reload
    rebuild(3 * 3600.0);
    // The widget centre is shared beyond this test, so its count is compared with the one before,
    // not with zero.
    const auto before = widgets::WidgetCenter::shared().reloadCount();
    transport->hold();
    model->checkExchangeData();
    transport->release();
    settle();
    EXPECT_EQ(widgets::WidgetCenter::shared().reloadCount(), before + 1);
    EXPECT_TRUE(std::filesystem::exists(widgets::WidgetCenter::stampFile()));

    // A failed download changes nothing.
    transport->reply("/fetch-all", FakeTransport::http(503, "text/html", "busy"));
    rebuild(3 * 3600.0);
    model->setInputNumberString("10");
    recorder->clear();
    model->checkExchangeData();
    settle();
    EXPECT_EQ(widgets::WidgetCenter::shared().reloadCount(), before + 1);
    EXPECT_TRUE(recorder->results.empty());
}

TEST_F(RateRefresh, TheTimerFollowsTheChosenFrequency) {
    UserDefaultsManager::setUpdateFrequencySelected(UpdateFrequency::fiveMinutes);
    model->checkExchangeData();
    EXPECT_EQ(refresher().timerInterval(), 300.0);
    // The timer fires once in these 300 seconds, making the second check. The count starts at 1
    // from the direct call above.
    time.advance(300);
    EXPECT_EQ(refresher().checkCount(), 2);
    EXPECT_EQ(refresher().downloadsStarted(), 1); // the rates are now five minutes old

    // The option list posts the notification once the new choice is stored.
    UserDefaultsManager::setUpdateFrequencySelected(UpdateFrequency::oneHour);
    foundation::NotificationCenter::defaultCenter().post("updateDownloadFreqNotification");
    EXPECT_EQ(refresher().timerInterval(), 3600.0);
    EXPECT_EQ(forex->updateFrequency(), 3600.0);
    time.advance(600);
    // The third check is the one the notification made. In 600 seconds the hourly timer does not
    // fire, while a leftover five-minute timer would have added two more.
    EXPECT_EQ(refresher().checkCount(), 3);

    // Rates are refreshed by hand only: no timer keeps running.
    UserDefaultsManager::setUpdateFrequencySelected(UpdateFrequency::manually);
    model->checkExchangeData();
    EXPECT_FALSE(refresher().hasTimer());
    // This value is in minutes, whereas timerInterval() and the service's updateFrequency() above
    // are in seconds.
    EXPECT_EQ(refresher().updateFrequency(), 525600.0);
    time.advance(7200);
    EXPECT_EQ(refresher().checkCount(), 4);
    EXPECT_EQ(refresher().downloadsStarted(), 1);
}

TEST_F(RateRefresh, FrequencyMinutes) {
    const std::pair<UpdateFrequency, double> rows[] = {
        {UpdateFrequency::fiveMinutes, 5}, {UpdateFrequency::fifteenMinutes, 15},
        {UpdateFrequency::oneHour, 60},    {UpdateFrequency::twoHour, 120},
        {UpdateFrequency::everyDay, 1440}, {UpdateFrequency::manually, 525600}};
    // Manual refreshing is an ordinary number too, 365 days of 1440 minutes, so the age comparison
    // needs no special case for it.
    for (const auto& [frequency, minutes] : rows)
        EXPECT_EQ(RateRefresher::minutes(frequency), minutes);
}

} // namespace
