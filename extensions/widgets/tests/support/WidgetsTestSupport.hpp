/*
 * Sets up what a graph widget provider needs to run inside the test process: settings, a currency
 * catalogue, a rate service and a server with canned replies. The fixture's members build on one
 * another in declaration order, from the server's address through the service settings to the
 * provider, so reordering them breaks the setup. Tests typically place rates in the cache, build
 * an intent with pair(), and call timeline() or snapshot(), which turn the provider's callbacks
 * into plain return values.
 */
#pragma once
// A temporary home at a virtual time with fresh settings, and rate services that talk to a rate
// server on 127.0.0.1: a 30-day series of USD to EUR, latest rates refused unless a test says
// otherwise.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <string>

#include "app/preferences/UserDefaultsManager.hpp"
#include "extensions/widgets/GraphWidgetProvider.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTFConstants.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/network/PathMonitor.hpp"
#include "platform/testing/LoopbackServer.hpp"
#include "platform/testing/Testing.hpp"

namespace widgets_testing {

// "2025-12-02" ... "2025-12-31" with rates 0.900 ... 0.929.
inline std::string thirtyDaySeries() {
    std::string results;
    for (int day = 2; day <= 31; ++day) {
        char point[48];
        // The comma goes before every point but the first, which keeps the JSON valid. Day 2 gives
        // 0.9 + 0/1000 = 0.900 and day 31 gives 0.9 + 29/1000 = 0.929.
        std::snprintf(point, sizeof point, "%s\"2025-12-%02d\":%.3f", results.empty() ? "" : ",", day,
                      0.9 + (day - 2) / 1000.0);
        results += point;
    }
    return R"({"start":"2025-12-02","end":"2025-12-31","interval":"P1D","base":"USD","results":{"EUR":{)" +
           results + "}},\"ms\":5}";
}

class WidgetsTest : public ::testing::Test {
  protected:
    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    varnel_testing::PinnedLocale locale{"en_US"};
    varnel_testing::ConsoleCapture console;
    // Replaces the shared settings for the life of the fixture, so code that asks for the shared
    // manager gets fresh ones and tests do not affect each other.
    foundation::Shared<UserDefaultsManager>::Override settingsScope{UserDefaultsManager::makeFresh()};
    // Must be declared before services, whose settings take the server's base URL while the
    // fixture is being constructed.
    varnel_testing::LoopbackServer server{
        {{"/time-series", {200, "application/json", thirtyDaySeries()}},
         {"/fetch-all", {503, "application/json", R"({"error":"unavailable"})"}}}};
    std::shared_ptr<foundation::URLSession> session = std::make_shared<foundation::URLSession>();
    KTForexServices services{session, std::make_shared<network::ManualPathMonitor>(),
                             [this] {
                                 KTRateServiceSettings s;
                                 s.ownServerHost = s.openexchangeHost = s.apilayerHost = s.fastforexHost =
                                     server.baseURL();
                                 s.fastforexKey = "0123456789-abcdefabcd-kwpmxz";
                                 return std::make_shared<const KTRateServiceSettings>(s);
                             }(),
                             KTForexServices::system().backupResource};
    std::shared_ptr<KTForex> chartService = KTForex::init(services);
    std::shared_ptr<KTCurrencyManager> catalog = [this] {
        auto c = std::make_shared<KTCurrencyManager>();
        c->setForex(chartService);
        return c;
    }();
    foundation::Shared<KTCurrencyManager>::Override catalogScope{catalog};
    int latestServicesMade = 0;
    // The first factory hands out the same chart service every time; the second makes a new
    // service on each call and counts it, so a test can tell whether the provider asked for latest
    // rates.
    GraphWidgetProvider provider{{[this] { return chartService; },
                                  [this] {
                                      ++latestServicesMade;
                                      return KTForex::init(services);
                                  }}};

    // The shared service's first refresh fails and leaves the bundled rates in the cache; each
    // test starts without cached latest rates.
    WidgetsTest() {
        // Waiting comes first: a refresh still under way could write the cache file again after it
        // was removed.
        session->waitUntilIdle(10);
        std::filesystem::remove(latestCacheFile());
    }
    // The destructor's body runs before any member is destroyed, so requests under way can finish
    // while the server and services still exist.
    ~WidgetsTest() override { session->waitUntilIdle(20); }

    UserDefaultsManager& settings() { return UserDefaultsManager::shared(); }

    static std::filesystem::path latestCacheFile() {
        return KTForex::cacheDirectory() / (std::string(KTFConstants::latestPlistName) + ".plist");
    }

    // Latest rates in the shared cache, as the app leaves them after a download.
    void cacheLatestRates(foundation::Date downloadedOn) {
        KTLatestExchangeData latest;
        latest.base = "USD";
        latest.rates = {{"USD", 1}, {"EUR", 0.95}, {"GBP", 0.8}, {"JPY", 150}};
        latest.downloadedOn = downloadedOn;
        ASSERT_TRUE(foundation::paths::ensureDirectory(KTForex::cacheDirectory()));
        ASSERT_TRUE(foundation::files::writeAtomically(latestCacheFile(), latest.encode()).isSuccess());
    }

    // A null currency code leaves that side unset, which is how a test gets a partly configured
    // widget.
    static std::shared_ptr<GraphWidgetConfigIntent> pair(const char* from, const char* to,
                                                         long long chartDays = 0) {
        auto intent = std::make_shared<GraphWidgetConfigIntent>();
        if (from) intent->setFromCurrency(std::make_shared<INCurrency>(from, from));
        if (to) intent->setToCurrency(std::make_shared<INCurrency>(to, to));
        intent->setChartDays(chartDays);
        return intent;
    }

    // The promise carries the callback's result back to the caller. Taking the future after the
    // call is fine even if the callback has already run, because the promise keeps the value.
    WidgetTimeline<GraphWidgetEntry> timeline(std::shared_ptr<const GraphWidgetConfigIntent> intent) {
        std::promise<WidgetTimeline<GraphWidgetEntry>> done;
        provider.getTimeline(std::move(intent),
                             [&](WidgetTimeline<GraphWidgetEntry> t) { done.set_value(std::move(t)); });
        auto future = done.get_future();
        EXPECT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        return future.get();
    }
    GraphWidgetEntry snapshot(std::shared_ptr<const GraphWidgetConfigIntent> intent) {
        std::promise<GraphWidgetEntry> done;
        provider.getSnapshot(std::move(intent), [&](GraphWidgetEntry e) { done.set_value(std::move(e)); });
        auto future = done.get_future();
        EXPECT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        return future.get();
    }
};

} // namespace widgets_testing
