// The real libcurl transport against the loopback rate server.
#include <gtest/gtest.h>

#include <future>

#include "packages/rates/tests/support/ForexTestSupport.hpp"
#include "packages/rates/tests/support/RateServer.hpp"

namespace {

using foundation::DataTaskResult;
using foundation::URLRequest;
using rates_testing::RateServer;

DataTaskResult fetch(foundation::URLSession& session, URLRequest request) {
    std::promise<DataTaskResult> done;
    session.dataTask(std::move(request), [&](DataTaskResult r) { done.set_value(std::move(r)); });
    auto future = done.get_future();
    EXPECT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    return future.get();
}

TEST(ForexLoopback, CurlTransportStatusMimeCapAndTimeout) {
    RateServer server;
    foundation::URLSessionConfiguration configuration;
    configuration.timeoutIntervalForRequest = 1;
    configuration.maximumResponseBytes = 64 * 1024;
    foundation::URLSession session(configuration);

    server.setReply("/mime", {201, "application/json; charset=utf-8", R"({"a":1})"});
    URLRequest request(server.baseURL() + "/mime?x=1");
    request.setAllHTTPHeaderFields({{"accept", "application/json"}});
    auto ok = fetch(session, request);
    ASSERT_FALSE(ok.error) << ok.error->localizedDescription;
    ASSERT_TRUE(ok.response);
    EXPECT_EQ(ok.response->statusCode, 201);
    EXPECT_EQ(ok.response->mimeType, "application/json");
    EXPECT_EQ(ok.data, R"({"a":1})");
    EXPECT_EQ(server.requests().back().headers.find("accept")->second, "application/json");

    server.setReply("/teapot", {418, "Text/Plain ; charset=ascii", "short and stout"});
    auto teapot = fetch(session, URLRequest(server.baseURL() + "/teapot"));
    ASSERT_TRUE(teapot.response);
    EXPECT_EQ(teapot.response->statusCode, 418);
    EXPECT_EQ(teapot.response->mimeType, "text/plain");
    EXPECT_EQ(teapot.data, "short and stout");

    server.setReply("/big", {200, "application/json", std::string(64 * 1024 + 1, ' ')});
    auto big = fetch(session, URLRequest(server.baseURL() + "/big"));
    ASSERT_TRUE(big.error);
    EXPECT_EQ(big.error->code, foundation::urlerror::kResponseTooLarge);
    EXPECT_FALSE(big.data);

    // Redirects go to https only.
    server.setReply("/moved", {302, "text/plain", "", 0, server.baseURL() + "/mime"});
    auto moved = fetch(session, URLRequest(server.baseURL() + "/moved"));
    ASSERT_TRUE(moved.error);
    EXPECT_EQ(server.requests().back().path, "/moved");

    server.setReply("/slow", {200, "application/json", "{}", 30});
    auto slow = fetch(session, URLRequest(server.baseURL() + "/slow?api_key=secret"));
    ASSERT_TRUE(slow.error);
    EXPECT_FALSE(slow.response);
    EXPECT_EQ(slow.error->localizedDescription.find("secret"), std::string::npos);
}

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
    ~ForexLoopbackService() override { realSession->waitUntilIdle(20); }
};

TEST_F(ForexLoopbackService, DownloadsLatestRatesAndSeriesEndToEnd) {
    auto forex = KTForex::init(real());
    ASSERT_TRUE(realSession->waitUntilIdle(20));
    auto latest = forex->latestExchangeData();
    ASSERT_TRUE(latest) << (forex->error() ? forex->error()->localizedDescription() : "");
    EXPECT_EQ(latest->rates.at("EUR"), 0.9);
    EXPECT_EQ(latest->rates.at("BTC"), 1.0 / 50000);
    EXPECT_TRUE(readCache("latest"));
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].target, "/fetch-all?from=USD&api_key=" + std::string(RateServer::kFastforexKey));
    EXPECT_EQ(seen[1].params.find("pairs")->second, "BTC/USD,ETH/USD,LTC/USD");
    // No line of the console carries the key.
    for (const auto& line : console.lines())
        EXPECT_EQ(line.find(RateServer::kFastforexKey), std::string::npos) << line;

    std::promise<KTForex::ChartResult> done;
    forex->getChartData("USD", "EUR", 30, std::nullopt, "app",
                        [&](KTForex::ChartResult r) { done.set_value(r); });
    auto chart = done.get_future().get();
    ASSERT_TRUE(chart.isSuccess()) << chart.error().localizedDescription();
    auto points = chart.value().getChartRates("EUR");
    ASSERT_TRUE(points);
    EXPECT_EQ(points->size(), 2u);
    EXPECT_TRUE(readCache("ktforex_chart_app_usd_eur_30"));
    EXPECT_EQ(server.requests().back().params.find("start")->second, "2025-12-02");
}

TEST_F(ForexLoopbackService, ServerErrorBodyReachesTheCaller) {
    server.setReply("/fetch-all", {401, "application/json; charset=utf-8", R"({"error":"Invalid API key"})"});
    // The start-up refresh fails online without a cache, so the backup is written.
    KTLatestExchangeData backup;
    backup.base = "USD";
    backup.rates["EUR"] = 0.95;
    ASSERT_TRUE(foundation::files::writeAtomically(backupFile, backup.encode()).isSuccess());
    auto forex = KTForex::init(real());
    ASSERT_TRUE(realSession->waitUntilIdle(20));
    std::promise<KTForex::LatestResult> done;
    forex->forceDownloadLatestExchangeData([&](KTForex::LatestResult r) { done.set_value(r); });
    auto result = done.get_future().get();
    EXPECT_EQ(result.error(), KTForexError::other("Invalid API key"));
}

} // namespace
