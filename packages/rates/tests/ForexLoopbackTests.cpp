// The rate service over the real libcurl transport against the loopback rate server.
#include <gtest/gtest.h>

#include <future>

#include "packages/rates/tests/support/ForexTestSupport.hpp"
#include "packages/rates/tests/support/RateServer.hpp"

namespace {

using rates_testing::RateServer;

// Only the session and the settings differ from the base fixture's services, so downloads cross a
// real socket while the other services stay as the base made them.
class ForexLoopbackService : public rates_testing::ForexTest {
  protected:
    RateServer server;
    std::shared_ptr<foundation::URLSession> realSession = std::make_shared<foundation::URLSession>();
    KTForexServices real() {
        KTForexServices s = services;
        s.session = realSession;
        s.settings = std::make_shared<const KTRateServiceSettings>(server.settings());
        return s;
    }
    // A destructor body runs before the members are destroyed, so transfers still in flight can
    // end while the server is there to answer them.
    ~ForexLoopbackService() override { realSession->waitUntilIdle(20); }
};

TEST_F(ForexLoopbackService, DownloadsLatestRatesAndSeriesEndToEnd) {
    auto forex = KTForex::init(real());
    // init starts a refresh of its own. Without this wait the record and the request list below
    // could still be empty.
    ASSERT_TRUE(realSession->waitUntilIdle(20));
    const auto latest = forex->latestExchangeData();
    ASSERT_TRUE(latest) << (forex->error() ? forex->error()->localizedDescription() : "");
    EXPECT_EQ(latest->rates.at("EUR"), 0.9);
    // Prices are quoted in dollars per coin and stored inverted, so 50000 becomes 0.00002 coins
    // per dollar.
    EXPECT_EQ(latest->rates.at("BTC"), 1.0 / 50000);
    EXPECT_TRUE(readCache("latest"));
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].target, "/fetch-all?from=USD&api_key=" + std::string(RateServer::kFastforexKey));
    EXPECT_EQ(seen[1].params.find("pairs")->second, "BTC/USD,ETH/USD,LTC/USD");
    // No line of the console carries the key.
    for (const auto& line : console.lines())
        EXPECT_EQ(line.find(RateServer::kFastforexKey), std::string::npos) << line;

    // The callback fills the promise by reference, so the promise must outlive it; get() holds the
    // test here until the result has come.
    std::promise<KTForex::ChartResult> done;
    forex->getChartData("USD", "EUR", 30, std::nullopt, "app",
                        [&](KTForex::ChartResult r) { done.set_value(std::move(r)); });
    auto chart = done.get_future().get();
    ASSERT_TRUE(chart.isSuccess()) << chart.error().localizedDescription();
    auto points = chart.value().getChartRates("EUR");
    ASSERT_TRUE(points);
    EXPECT_EQ(points->size(), 2u);
    EXPECT_TRUE(readCache("ktforex_chart_app_usd_eur_30"));
    // The start date is counted back from the current day, so a fixed text needs a fixed clock: 30
    // days after 2025-12-02 is 2026-01-01.
    EXPECT_EQ(server.requests().back().params.find("start")->second, "2025-12-02");
}

TEST_F(ForexLoopbackService, ServerErrorBodyReachesTheCaller) {
    server.setReply("/fetch-all", {401, "application/json; charset=utf-8", R"({"error":"Invalid API key"})"});
    // The start-up refresh fails online without a cache, so the backup is written.
    KTLatestExchangeData backup;
    backup.base = "USD";
    backup.rates["EUR"] = 0.95;
    // Must be on disk before init, whose refresh already meets the 401 set above.
    ASSERT_TRUE(foundation::files::writeAtomically(backupFile, backup.encode()).isSuccess());
    auto forex = KTForex::init(real());
    ASSERT_TRUE(realSession->waitUntilIdle(20));
    std::promise<KTForex::LatestResult> done;
    forex->forceDownloadLatestExchangeData([&](KTForex::LatestResult r) { done.set_value(std::move(r)); });
    auto result = done.get_future().get();
    // The forced download reports the server's own text although a backup with a EUR rate exists.
    EXPECT_EQ(result.error(), KTForexError::other("Invalid API key"));
}

} // namespace
