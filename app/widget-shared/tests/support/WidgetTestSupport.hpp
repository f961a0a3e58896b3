/*
 * Replaces the shared currency catalog for the length of one test and answers its chart requests
 * from memory. WidgetTest builds a chain in which each part needs the one before: transport,
 * session, services, forex, catalog, and finally the override that makes the catalog the shared
 * one. A test fills the forex's series, runs the code under test and then reads the recorded
 * requests.
 */
#pragma once
// A currency catalog whose rate service answers set rates and set chart series, offline, in a
// temporary home at a virtual time.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "packages/rates/KTLatestExchangeData.hpp"
#include "packages/rates/tests/support/ForexFakeTransport.hpp"
#include "packages/rates/tests/support/ForexTestSupport.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/network/PathMonitor.hpp"
#include "platform/testing/Testing.hpp"

namespace widget_testing {

class FakeForex : public KTForex {
  public:
    using KTForex::KTForex;
    // Null until the WidgetTest constructor stores its rates; setting it replaces what the
    // catalog's forex reports as the latest data.
    std::shared_ptr<const KTLatestExchangeData> latest;
    // Answers by output code; a missing code fails.
    std::map<std::string, std::vector<double>> series;
    std::vector<std::string> requests;
    std::shared_ptr<const KTLatestExchangeData> latestExchangeData() const override { return latest; }
    // Logs the request before looking for an answer, so failed requests appear in the log too. The
    // completion runs inside this call, before it returns, so a caller may start its next request
    // from within this one.
    void getChartData(std::string_view base, std::string_view output, int days, std::optional<int>,
                      std::string_view prefix, ChartCompletion done) override {
        requests.push_back(std::string(base) + ">" + std::string(output) + " " + std::to_string(days) + " " +
                           std::string(prefix));
        // The base plays no part in the lookup: one "USD" series answers EUR>USD and BTC>USD
        // alike.
        auto it = series.find(std::string(output));
        if (it == series.end()) return done(ChartResult::failure(KTForexError::noInternet()));
        KTChartExchangeData d;
        d.base = std::string(base);
        // The values become consecutive days from 2025-12-01: index 8 gives 2025-12-09 and index 9
        // gives 2025-12-10. The added zero keeps the text keys in date order.
        for (std::size_t i = 0; i < it->second.size(); ++i)
            d.rates[it->first]["2025-12-" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1)] =
                it->second[i];
        done(ChartResult::success(d));
    }
};

class WidgetTest : public ::testing::Test {
  protected:
    // Members are built in this order and destroyed in reverse, so the temporary home, the virtual
    // time and the locale are in place before the session starts and outlast it.
    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    varnel_testing::PinnedLocale locale{"en_US"};
    varnel_testing::ConsoleCapture console;
    std::shared_ptr<rates_testing::FakeTransport> transport =
        std::make_shared<rates_testing::FakeTransport>();
    std::shared_ptr<foundation::URLSession> session =
        std::make_shared<foundation::URLSession>(foundation::URLSessionConfiguration{}, transport);
    KTForexServices services{session, std::make_shared<network::ManualPathMonitor>(),
                             std::make_shared<const KTRateServiceSettings>(rates_testing::fakeSettings()),
                             KTForexServices::system().backupResource};
    std::shared_ptr<FakeForex> forex = std::make_shared<FakeForex>(services);
    std::shared_ptr<KTCurrencyManager> catalog = [this] {
        auto c = std::make_shared<KTCurrencyManager>();
        c->setForex(forex);
        return c;
    }();
    // Declared last so that it is undone first, while the catalog it points to is still alive.
    foundation::Shared<KTCurrencyManager>::Override catalogScope{catalog};

    WidgetTest() {
        KTLatestExchangeData latest;
        latest.base = "USD";
        latest.rates = {{"USD", 1}, {"JPY", 150}, {"EUR", 0.9}, {"GBP", 0.8}, {"CHF", 0.88}, {"AUD", 1.5}};
        forex->latest = std::make_shared<const KTLatestExchangeData>(latest);
        // The forex's first download reads the environment on the session's thread; a test that
        // then picks a device sets it, so the download ends first.
        session->waitUntilIdle(10);
    }
    // The body runs before the members are destroyed, so session work still under way gets time to
    // end while the home and the transport exist.
    ~WidgetTest() override { session->waitUntilIdle(10); }
};

} // namespace widget_testing
