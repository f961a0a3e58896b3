/*
 * Builds the surroundings a rate service test needs and lets the test steer them through files,
 * transport replies and the path monitor. A test usually prepares replies or cache files first,
 * starts an operation through await(), and then inspects the result, the recorded requests or the
 * cache. Work runs on the session's own threads, so settle() has to come before checks on its side
 * effects.
 */
#pragma once
// A rate service against fakes: a temporary home, virtual time, a settable path monitor and a
// transport that answers from a table.
#include <future>
#include <memory>

#include <gtest/gtest.h>

#include "packages/rates/KTForex.hpp"
#include "packages/rates/tests/support/ForexFakeTransport.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/testing/Testing.hpp"

namespace rates_testing {

inline KTRateServiceSettings fakeSettings() {
    // The hosts differ so that a recorded URL shows which service was asked. The fake transport
    // matches paths only, so two hosts with the same path share one reply.
    KTRateServiceSettings s;
    s.ownServerHost = "https://own.example";
    s.openexchangeHost = "https://oxr.example";
    s.apilayerHost = "https://layer.example";
    s.fastforexHost = "https://ff.example";
    s.openexchangeAppId = "7b1f94c2e8a05d3c6f17b9e2a4d80c53";
    s.apilayerKey = "Hq8LwZ2pVn5KcT9sRd3XbM6fGj1YeA7u";
    s.fastforexKey = "a4b7d0e93b-7f2c8e1d05-kwpmxz";
    return s;
}

// Members are built in the order they are declared and destroyed in reverse. The session needs the
// transport, backupFile needs home, and services needs nearly all of them, so it stays last.
class ForexTest : public ::testing::Test {
  protected:
    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    varnel_testing::PinnedLocale locale{"en_US"};
    varnel_testing::ConsoleCapture console;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<foundation::URLSession> session =
        std::make_shared<foundation::URLSession>(foundation::URLSessionConfiguration{}, transport);
    std::shared_ptr<network::ManualPathMonitor> monitor = std::make_shared<network::ManualPathMonitor>();
    std::filesystem::path backupFile = home.path() / "backup-latest.plist";
    // The lambda looks at the disk on every call: there is no backup until a test writes
    // backupFile. It captures this, so it must not be called after the fixture is gone.
    KTForexServices services{session, monitor, std::make_shared<const KTRateServiceSettings>(fakeSettings()),
                             [this]() -> std::optional<std::filesystem::path> {
                                 if (std::filesystem::exists(backupFile)) return backupFile;
                                 return std::nullopt;
                             }};

    // Runs before any member is destroyed, giving unfinished requests up to ten seconds to let go
    // of them.
    ~ForexTest() override { session->waitUntilIdle(10); }

    void settle() { ASSERT_TRUE(session->waitUntilIdle(10)); }

    std::filesystem::path cacheFile(const std::string& name) const {
        return KTForex::cacheDirectory() / (name + ".plist");
    }
    void writeCache(const std::string& name, const std::string& bytes) const {
        // The directory has to exist before a file can be written into it.
        ASSERT_TRUE(foundation::paths::ensureDirectory(KTForex::cacheDirectory()));
        ASSERT_TRUE(foundation::files::writeAtomically(cacheFile(name), bytes).isSuccess());
    }
    std::optional<std::string> readCache(const std::string& name) const {
        auto r = foundation::files::read(cacheFile(name));
        // A missing file and an unreadable one both come back as nullopt.
        if (r.isFailure()) return std::nullopt;
        return r.value();
    }

    // The good fastforex answers.
    void serveFastforex() {
        transport->reply("/fetch-all",
                         FakeTransport::json(R"({"base":"USD","results":{"EUR":0.9,"GBP":0.8}})"));
        // These prices run the other way from the rates above: 50000 dollars per BTC corresponds
        // to 1 / 50000 = 0.00002 BTC per dollar.
        transport->reply("/crypto/fetch-prices",
                         FakeTransport::json(R"({"prices":{"BTC/USD":50000,"ETH/USD":2500,"LTC/USD":80}})"));
    }

    // Turns a callback operation into a plain return value. The caller names Result, as in
    // await<T>(...), because it cannot be deduced from start.
    template <class Result, class Start> Result await(Start start) {
        std::promise<Result> promise;
        std::atomic<int> calls{0};
        start([&](Result r) {
            // A second set_value would throw, so later calls are only counted.
            if (++calls == 1) promise.set_value(std::move(r));
        });
        auto future = promise.get_future();
        EXPECT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        Result r = future.get();
        // Waits for the remaining work, so that a late second callback is counted before the check
        // below.
        settle();
        EXPECT_EQ(calls.load(), 1);
        return r;
    }
};

} // namespace rates_testing
