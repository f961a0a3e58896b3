/*
 * Follows the latest rates through their life in KTForex: loading the cached record at init,
 * judging its age, downloading, storing, and falling back to a backup. Most tests seed the
 * "latest" file and the fake answers first, then create the service, because init loads at once.
 * settle lets background work finish before results are checked. Cached records hold EUR at 0.5
 * where the usual download brings 0.9, so the rate tells which of the two is being served. The
 * last two tests use the shared service and the bundled backup instead of the fixture.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "packages/rates/tests/support/ForexTestSupport.hpp"

namespace {

using rates_testing::FakeTransport;
using LatestResult = KTForex::LatestResult;

class ForexCache : public rates_testing::ForexTest {
  protected:
    // A cache record downloaded `age` seconds ago (none: without downloadedOn).
    std::string record(std::optional<double> age, double eur = 0.5) {
        KTLatestExchangeData data;
        data.base = "USD";
        data.rates = {{"EUR", eur}};
        if (age) data.downloadedOn = foundation::Date::now().addingTimeInterval(-*age);
        return data.encode();
    }
    // Counts the requests for the main rates only; crypto prices use a path of their own.
    std::size_t downloads() const { return transport->count("/fetch-all"); }
};

// The same six-hour rule as for charts: 21600 seconds is stale, 21599 is not, a missing date is
// stale and a future one fresh.
TEST_F(ForexCache, FreshnessOfTheCachedRecord) {
    struct Row {
        const char* name;
        std::optional<double> age;
        bool downloads;
    };
    const std::vector<Row> rows = {
        {"five hours old", 5 * 3600.0, false},         {"exactly the update frequency old", 21600.0, true},
        {"one second short of stale", 21599.0, false}, {"no downloadedOn", std::nullopt, true},
        {"downloaded in the future", -3600.0, false},
    };
    serveFastforex();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Needed in every row, since a row that downloads leaves the new rates in this file.
        writeCache("latest", record(row.age));
        const auto before = downloads();
        // Holding the answers back keeps a started download unfinished, so the checks before
        // release see what a user sees in the meantime.
        transport->hold();
        auto forex = KTForex::init(services);
        // The cached record serves at once, also while a download runs.
        ASSERT_TRUE(forex->latestExchangeData());
        EXPECT_EQ(forex->latestExchangeData()->rates.at("EUR"), 0.5);
        transport->release();
        settle();
        EXPECT_EQ(downloads() - before, row.downloads ? 1u : 0u);
        EXPECT_EQ(forex->latestExchangeData()->rates.at("EUR"), row.downloads ? 0.9 : 0.5);
    }
}

TEST_F(ForexCache, ARecordThatDoesNotDecodeIsDeletedAndDownloaded) {
    transport->reply("/fetch-all", FakeTransport::transportError("offline"));
    monitor->setStatus(network::PathStatus::unsatisfied);
    // This is valid JSON but has no base and no rates, so it fails as a record and not as text.
    writeCache("latest", "{}");
    auto forex = KTForex::init(services);
    settle();
    EXPECT_TRUE(console.contains("Deleted chart file"));
    // One request goes out although the network is reported as down; the monitor's status does not
    // prevent the attempt.
    EXPECT_EQ(downloads(), 1u);
    // The broken file is gone and nothing takes its place: offline, no backup is written.
    EXPECT_FALSE(readCache("latest"));
    EXPECT_FALSE(forex->latestExchangeData());
}

TEST_F(ForexCache, OfflineWithoutAFileLeavesNothingButNoInternet) {
    transport->reply("/fetch-all", FakeTransport::transportError("offline"));
    monitor->setStatus(network::PathStatus::unsatisfied);
    auto forex = KTForex::init(services);
    settle();
    EXPECT_TRUE(console.contains("*** No latest exchange file found ***"));
    EXPECT_TRUE(console.contains("Latest - No Internet Connection"));
    EXPECT_EQ(forex->error(), KTForexError::noInternet());
    EXPECT_FALSE(forex->latestExchangeData());
    EXPECT_FALSE(readCache("latest"));
}

// With the network up but the service failing, and no file present, the backup is copied into the
// cache. That same load does not serve it: the service still has no rates and reports an error.
TEST_F(ForexCache, OnlineFailureWithoutAFileWritesTheBackupForTheNextLoad) {
    transport->reply("/fetch-all", FakeTransport::http(503, "text/html", "busy"));
    ASSERT_TRUE(foundation::files::writeAtomically(backupFile, record(3600.0, 0.7)).isSuccess());
    auto forex = KTForex::init(services);
    settle();
    EXPECT_TRUE(console.contains("File Not Available!!!.. So lets load backup data...."));
    EXPECT_FALSE(forex->latestExchangeData());
    ASSERT_TRUE(forex->error());
    EXPECT_EQ(forex->error()->kind(), KTForexError::Kind::other);
    // The server error is wrapped: its kind becomes other and its description becomes the text, so
    // the original kind cannot be read from error().
    EXPECT_EQ(forex->error()->text(),
              KTForexError::serverError("Invalid response code: 503").genericDescription());
    ASSERT_TRUE(readCache("latest"));

    // The next load serves the backup, judged by its own downloadedOn (an hour old: fresh).
    forex->setUpdateFrequencyValue(5);
    EXPECT_EQ(forex->updateFrequency(), 300);
    settle();
    ASSERT_TRUE(forex->latestExchangeData());
    EXPECT_EQ(forex->latestExchangeData()->rates.at("EUR"), 0.7);
    // Five minutes: the hour-old backup is stale, so that one load downloaded (and failed) again.
    EXPECT_EQ(downloads(), 2u);
}

// The backup is decoded before it is copied. Otherwise the next load would find a broken "latest"
// file, delete it and be back at the start.
TEST_F(ForexCache, ABackupThatDoesNotDecodeIsNeverWritten) {
    transport->reply("/fetch-all", FakeTransport::transportError("refused"));
    ASSERT_TRUE(foundation::files::writeAtomically(backupFile, "not json").isSuccess());
    auto forex = KTForex::init(services);
    settle();
    EXPECT_FALSE(readCache("latest"));
    ASSERT_TRUE(forex->error());
    EXPECT_EQ(forex->error()->kind(), KTForexError::Kind::other);
}

TEST_F(ForexCache, OnlineFailureWithAFileLeavesTheFileAlone) {
    transport->reply("/fetch-all", FakeTransport::transportError("refused"));
    // 30000 seconds is past the limit of 21600, so init does try a download, and that download
    // fails.
    const std::string stale = record(30000.0);
    writeCache("latest", stale);
    auto forex = KTForex::init(services);
    settle();
    EXPECT_TRUE(console.contains("File Available!!!"));
    // An existing file, however old, is neither overwritten by the backup nor removed. Its rates
    // are served while error() reports the failed download.
    EXPECT_EQ(readCache("latest"), stale);
    EXPECT_EQ(forex->error()->kind(), KTForexError::Kind::other);
    EXPECT_EQ(forex->latestExchangeData()->rates.at("EUR"), 0.5);
}

TEST_F(ForexCache, ForcedDownloadOfflineChangesNothingAndSuccessKeepsTheOldError) {
    // A minute old and thus fresh, so init sends nothing by itself and the requests below come
    // from the forced downloads.
    writeCache("latest", record(60.0));
    const auto before = readCache("latest");
    auto forex = KTForex::init(services);
    transport->reply("/fetch-all", FakeTransport::transportError("down"));
    monitor->setStatus(network::PathStatus::unsatisfied);
    auto offline = await<LatestResult>([&](auto done) { forex->forceDownloadLatestExchangeData(done); });
    EXPECT_EQ(offline.error(), KTForexError::noInternet());
    EXPECT_TRUE(console.contains("Force Download - No Internet Connection"));
    EXPECT_EQ(readCache("latest"), before);
    EXPECT_EQ(forex->latestExchangeData()->rates.at("EUR"), 0.5);

    monitor->setStatus(network::PathStatus::satisfied);
    serveFastforex();
    auto online = await<LatestResult>([&](auto done) { forex->forceDownloadLatestExchangeData(done); });
    ASSERT_TRUE(online.isSuccess());
    EXPECT_EQ(*forex->latestExchangeData(), online.value());
    // error() still holds the offline failure after a successful download. It cannot be used to
    // tell whether the latest attempt worked; the completion's result can.
    EXPECT_EQ(forex->error(), KTForexError::noInternet());
    auto stored = KTLatestExchangeData::decode(*readCache("latest"));
    ASSERT_TRUE(stored.isSuccess());
    EXPECT_EQ(stored.value(), online.value());
}

// A rate of 0 or below says nothing: that code keeps the rate it had, in memory and in the cache,
// or has none (and so converts nothing). (JSON holds no infinity; a price of 0 would give one.)
TEST_F(ForexCache, ARateThatSaysNothingLeavesItsCodeAsItWas) {
    KTLatestExchangeData held;
    held.base = "USD";
    held.rates = {{"EUR", 0.92}, {"GBP", 0.79}, {"JPY", 150.0}};
    held.downloadedOn = foundation::Date::now();
    writeCache("latest", held.encode());
    // The record is loaded here, before the answers below are set, so the forced download has
    // earlier rates to fall back on code by code.
    auto forex = KTForex::init(services);
    transport->reply("/fetch-all", FakeTransport::json(R"({"base":"USD","results":{)"
                                                       R"("EUR":-0.9,"GBP":0,"JPY":151,"SEK":-1}})"));
    transport->reply("/crypto/fetch-prices",
                     FakeTransport::json(R"({"prices":{"BTC/USD":-50000,"ETH/USD":2500,"LTC/USD":0}})"));
    // EUR and GBP keep their held rates and JPY moves from 150 to 151. A crypto price is turned
    // round: 2500 USD for one ETH makes 1/2500, or 0.0004 ETH per dollar. BTC, LTC and SEK had no
    // earlier rate, so they do not appear.
    const std::map<std::string, double> expected = {
        {"EUR", 0.92}, {"GBP", 0.79}, {"JPY", 151.0}, {"ETH", 1.0 / 2500}};
    auto forced = await<LatestResult>([&](auto done) { forex->forceDownloadLatestExchangeData(done); });
    ASSERT_TRUE(forced.isSuccess());
    EXPECT_EQ(forced.value().rates, expected);
    EXPECT_EQ(forex->latestExchangeData()->rates, expected);
    EXPECT_EQ(KTLatestExchangeData::decode(*readCache("latest")).value().rates, expected);
    // A code without a usable rate yields no rate at all, not zero, so a conversion cannot
    // silently come out as 0.
    EXPECT_FALSE(forex->latestExchangeData()->getExchangeRate("USD", "SEK"));

    // The same answer for a service without rates: those codes are missing.
    auto fresh = await<LatestResult>([&](auto done) {
        KTForex::downloadLatestExchangeData("USD", KTForexSource::fastforex, false, done, services);
    });
    ASSERT_TRUE(fresh.isSuccess());
    EXPECT_EQ(fresh.value().rates, (std::map<std::string, double>{{"JPY", 151.0}, {"ETH", 1.0 / 2500}}));
}

// A service's keys that are no currency codes never reach the cache (they could name files or
// hide in lists), and a rate no currency has is as missing; the far ends real currencies reach
// (a rial in bitcoin, a bitcoin in rials) stay.
TEST_F(ForexCache, KeysThatAreNoCodesAndRatesNoCurrencyHasAreLeftOut) {
    transport->reply("/fetch-all", FakeTransport::json(
                                       R"({"base":"USD","results":{"../../x":2,"/etc/passwd":3,"a\u0000b":4,)"
                                       R"("eur":0.9,"EURO":0.9,"EUR":0.92,"JPY":1e308,"GBP":1e-300,)"
                                       R"("IRR":42000,"VND":2.5e4,"XAU":1e-11}})"));
    transport->reply("/crypto/fetch-prices",
                     FakeTransport::json(R"({"prices":{"BTC/USD":1e11,"ETH/USD":1e-20}})"));
    auto forex = KTForex::init(services);
    auto forced = await<LatestResult>([&](auto done) { forex->forceDownloadLatestExchangeData(done); });
    ASSERT_TRUE(forced.isSuccess());
    // "eur" and "EURO" fall out along with the paths, as a code is three capital letters here. The
    // limits apply after a price is turned round: BTC at 1e11 becomes 1e-11 and stays, like XAU,
    // while ETH at 1e-20 becomes 1e20 and goes.
    const std::map<std::string, double> expected = {
        {"EUR", 0.92}, {"IRR", 42000.0}, {"VND", 25000.0}, {"XAU", 1e-11}, {"BTC", 1e-11}};
    EXPECT_EQ(forced.value().rates, expected);
    EXPECT_EQ(KTLatestExchangeData::decode(*readCache("latest")).value().rates, expected);

    // An answer whose base is no currency is no answer: the rates held stay.
    transport->reply("/fetch-all", FakeTransport::json(R"({"base":"../USD","results":{"EUR":0.5}})"));
    auto refused = await<LatestResult>([&](auto done) { forex->forceDownloadLatestExchangeData(done); });
    EXPECT_TRUE(refused.isFailure());
    // One bad key costs only its own entry, but a bad base costs the whole answer, since every
    // rate in it is measured against that base.
    EXPECT_EQ(forex->latestExchangeData()->rates, expected);
}

TEST_F(ForexCache, SettingTheFrequencyLoadsOnceAndTheCacheFolderIsPrivate) {
    writeCache("latest", record(100.0));
    auto forex = KTForex::init(services);
    // Counts the console lines that report a load from the file, which is how a repeated load can
    // be seen from outside.
    auto loaded = [&] {
        std::size_t n = 0;
        for (const auto& line : console.lines())
            n += line.starts_with("Exchange data loaded from stored file! - ");
        return n;
    };
    EXPECT_EQ(loaded(), 1u);
    forex->setUpdateFrequencyValue(5);
    // No settle is needed before this check: the load from the file happens inside the setter.
    EXPECT_EQ(loaded(), 2u);
    // The record is 100 seconds old and the new limit is 300, so the second load finds it fresh
    // too.
    EXPECT_EQ(downloads(), 0u);

    auto place = forex->plistDataURL("latest");
    ASSERT_TRUE(place.isSuccess());
    EXPECT_EQ(place.value(), foundation::paths::appGroupContainer() / "Library/Caches/latest.plist");
    struct stat info {};
    ASSERT_EQ(::stat(place.value().parent_path().c_str(), &info), 0);
    // Only the owner may enter the folder. The mask drops the file type bits, which stat returns
    // in the same field.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A name that would lead out of the cache folder is refused, not cleaned up.
    EXPECT_TRUE(forex->plistDataURL("../x").isFailure());
}

TEST_F(ForexCache, LatestRatesAreASharedSnapshotThatDownloadsReplace) {
    writeCache("latest", record(60.0));
    auto forex = KTForex::init(services);
    // Taken before the download and kept to the end of the test, so the old snapshot can be
    // compared with the new one.
    const auto held = forex->latestExchangeData();
    ASSERT_TRUE(held);
    EXPECT_EQ(forex->latestExchangeData(), held); // the same snapshot, not a copy
    serveFastforex();
    auto online = await<LatestResult>([&](auto done) { forex->forceDownloadLatestExchangeData(done); });
    ASSERT_TRUE(online.isSuccess());
    EXPECT_NE(forex->latestExchangeData(), held);
    EXPECT_EQ(held->rates.at("EUR"), 0.5); // what a reader holds never changes under it
    // Setting no data takes the rates out of the service, and readers then get an empty pointer
    // that they must check for.
    forex->setLatestExchangeData(std::nullopt);
    EXPECT_FALSE(forex->latestExchangeData());
}

TEST_F(ForexCache, AHomeThatCannotHoldTheCacheIsReportedNotAStop) {
    varnel_testing::TempDir dir;
    // One path is too long and the other runs through symbolic links that loop. Each fails with
    // its own system message, which the console must repeat.
    const std::vector<std::pair<std::filesystem::path, std::string>> homes = {
        {varnel_testing::overlongPath(dir.path()),
         std::make_error_code(std::errc::filename_too_long).message()},
        {varnel_testing::loopingPath(dir.path()),
         std::make_error_code(std::errc::too_many_symbolic_link_levels).message()},
    };
    serveFastforex();
    for (const auto& [path, reason] : homes) {
        SCOPED_TRACE(reason);
        // Has to stay in scope for the whole round, because the folder is used both when init
        // loads and when the download is saved.
        varnel_testing::ScopedEnv unusable("VARNEL_HOME", path.string());
        auto forex = KTForex::init(services);
        EXPECT_TRUE(
            console.contains("*** An unexpected error occurred while loading the plist: " + reason + " ***"));
        EXPECT_FALSE(forex->latestExchangeData());
        auto result = await<LatestResult>([&](auto done) { forex->forceDownloadLatestExchangeData(done); });
        // Saving fails, but the download still counts as a success and its rates are served from
        // memory.
        EXPECT_TRUE(result.isSuccess());
        EXPECT_TRUE(console.contains("*** An error occurred while saving the data: " + reason + " ***"));
        EXPECT_TRUE(forex->latestExchangeData());
    }
}

} // namespace

namespace {

TEST(ForexShared, TheSharedServiceOfTestProgramsIsOffline) {
    varnel_testing::TempHome home;
    // Capturing starts before init, which may already print while it loads.
    varnel_testing::ConsoleCapture console;
    foundation::Shared<KTForex>::Override fresh(KTForex::init());
    // The failure arrives in the background, so error() is read only after the session has gone
    // idle. The assertion stops the test if that takes longer than the wait allows.
    ASSERT_TRUE(foundation::URLSession::shared()->waitUntilIdle(10));
    EXPECT_EQ(KTForex::shared().error(), KTForexError::noInternet());
    EXPECT_TRUE(console.contains("Latest - No Internet Connection"));
    EXPECT_FALSE(KTForex::shared().latestExchangeData());
}

TEST(ForexBackup, TheBundledBackupIsARecord) {
    auto resource = KTForexServices::system().backupResource();
    ASSERT_TRUE(resource);
    auto bytes = foundation::files::read(*resource);
    ASSERT_TRUE(bytes.isSuccess());
    auto record = KTLatestExchangeData::decode(bytes.value());
    ASSERT_TRUE(record.isSuccess()) << record.error().description;
    EXPECT_EQ(record.value().base, "USD");
}

} // namespace
