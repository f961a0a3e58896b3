/*
 * Exercises the chart side of KTForex against a fake transport, a captured console and a cache the
 * tests write themselves. The fixture prepares a fresh latest record and a standard series answer,
 * then each test seeds chart files, asks for a series and checks three things: the result, the
 * requests sent and the files left behind. Cached and downloaded series carry different days,
 * which shows where a result came from. The tests without the fixture check file names, the points
 * made for a graph and the JSON form of a chart record.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "packages/rates/tests/support/ForexTestSupport.hpp"

namespace {

using foundation::Date;
using rates_testing::FakeTransport;
using ChartResult = KTForex::ChartResult;

class Chart : public rates_testing::ForexTest {
  protected:
    void SetUp() override {
        // A fresh latest cache keeps the service's own start-up quiet.
        KTLatestExchangeData latest;
        // The record has to be in the cache before init, which loads it at once. It is dated now,
        // so it counts as fresh.
        latest.base = "USD";
        latest.downloadedOn = Date::now();
        writeCache("latest", latest.encode());
        forex = KTForex::init(services);
        // This answer holds 2026-01-01, a day that series() never writes, so finding that day in a
        // result proves a download took place.
        transport->reply(
            "/time-series",
            FakeTransport::json(R"({"base":"USD","results":{"EUR":{"2025-12-31":0.91,"2026-01-01":0.9}}})"));
    }
    // Builds the text of a cached chart with the single day 2025-12-30. A negative age puts
    // downloadedOn in the future, and no age leaves the field out.
    std::string series(std::optional<double> age, double value = 0.5) {
        KTChartExchangeData data;
        data.base = "USD";
        data.rates["EUR"]["2025-12-30"] = value;
        if (age) data.downloadedOn = Date::now().addingTimeInterval(-*age);
        return data.encode();
    }
    // Waits for the completion, so a test can treat the call as if it returned its result. It
    // works both when the completion runs inside the call and when it runs later.
    ChartResult chart(const std::string& base, const std::string& output, int days, std::optional<int> months,
                      const std::string& prefix = "app") {
        return await<ChartResult>(
            [&](auto done) { forex->getChartData(base, output, days, months, prefix, done); });
    }
    std::shared_ptr<KTForex> forex;
};

// Months, when given, decide the last part of the name and the days are ignored: 180 days with 6
// months ends in "_6". Without months the day count is used, so 60 days ends in "_60". Six days
// and six months therefore share one name. Zero months still counts as given and ends in "_0", not
// in the 7 days passed beside it.
TEST(ChartFileNames, PrefixPairAndPeriodLowerCased) {
    EXPECT_EQ(KTForex::chartFileName("app", "USD", "EUR", 180, 6), "ktforex_chart_app_usd_eur_6");
    EXPECT_EQ(KTForex::chartFileName("app", "USD", "EUR", 60, std::nullopt), "ktforex_chart_app_usd_eur_60");
    EXPECT_EQ(KTForex::chartFileName("app", "USD", "EUR", 6, std::nullopt),
              KTForex::chartFileName("App", "usd", "eur", 30, 6));
    EXPECT_EQ(KTForex::chartFileName("app", "USD", "EUR", 7, 0), "ktforex_chart_app_usd_eur_0");
}

// The limit is 21600 seconds, six hours, and reaching it already counts as stale: 21599 is served
// from the file and 21600 downloads. A missing downloadedOn counts as stale, a future one as
// fresh.
TEST_F(Chart, FreshFilesServeAtOnceAndStaleOnesDownloadOnline) {
    struct Row {
        const char* name;
        std::optional<double> age;
        bool downloads;
    };
    const std::vector<Row> rows = {
        {"one second short of stale", 21599.0, false},
        {"exactly stale", 21600.0, true},
        {"no downloadedOn", std::nullopt, true},
        {"in the future", -60.0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Written anew for each row, because a row that downloads replaces this file and removes
        // the "apple" one.
        writeCache("ktforex_chart_app_usd_eur_6", series(row.age));
        writeCache("ktforex_chart_apple_usd_gbp_7", "{}");
        writeCache("ktforex_chart_web_usd_gbp_7", "{}");
        // The transport's count runs on across the rows, so each row compares against its own
        // starting value.
        const auto before = transport->count("/time-series");
        auto result = chart("USD", "EUR", 30, 6);
        ASSERT_TRUE(result.isSuccess());
        EXPECT_EQ(transport->count("/time-series") - before, row.downloads ? 1u : 0u);
        EXPECT_EQ(result.value().rates.at("EUR").count("2026-01-01"), row.downloads ? 1u : 0u);
        // A download first clears the prefix's files (also "apple": the match is on the start).
        EXPECT_EQ(readCache("ktforex_chart_apple_usd_gbp_7").has_value(), !row.downloads);
        EXPECT_TRUE(readCache("ktforex_chart_web_usd_gbp_7"));
        auto stored = KTChartExchangeData::decode(*readCache("ktforex_chart_app_usd_eur_6"));
        ASSERT_TRUE(stored.isSuccess());
        // Holds for both kinds of row: a served file is left as it was, and a downloaded series is
        // stored exactly as it was handed to the caller, downloadedOn included.
        EXPECT_EQ(stored.value(), result.value());
    }
}

// Only a series that arrived replaces the cache: a failed download, stale file or none, leaves
// every chart the user had.
TEST_F(Chart, AFailedDownloadKeepsTheOldCharts) {
    transport->reply("/time-series", FakeTransport::http(500, "text/html", "<html>down</html>"));
    // 999999 seconds is more than eleven days, far past the six-hour limit, so the file alone
    // cannot satisfy an online request.
    const auto stale = series(999999.0);
    writeCache("ktforex_chart_app_usd_eur_6", stale);
    writeCache("ktforex_chart_app_usd_gbp_7", series(999999.0, 0.8));
    // EUR has a stale file and JPY has none. Both must end in the same error, since online a stale
    // file is not passed off as an answer to a failed request.
    for (const auto& [output, months] : {std::pair{"EUR", 6}, std::pair{"JPY", 3}}) {
        SCOPED_TRACE(output);
        auto failed = chart("USD", output, 0, months);
        EXPECT_EQ(failed.error(), KTForexError::serverError("Invalid response code: 500"));
        // Compares the stored text itself, so even rewriting the same series in another form would
        // fail here.
        EXPECT_EQ(readCache("ktforex_chart_app_usd_eur_6"), stale);
        EXPECT_TRUE(readCache("ktforex_chart_app_usd_gbp_7"));
    }
    // Offline now, the kept series is what the graph shows.
    monitor->setStatus(network::PathStatus::unsatisfied);
    auto offline = chart("USD", "EUR", 0, 6);
    ASSERT_TRUE(offline.isSuccess());
    EXPECT_EQ(offline.value().rates.at("EUR").at("2025-12-30"), 0.5);

    monitor->setStatus(network::PathStatus::satisfied);
    transport->reply(
        "/time-series",
        FakeTransport::json(R"({"base":"USD","results":{"EUR":{"2025-12-31":0.91,"2026-01-01":0.9}}})"));
    auto replaced = chart("USD", "EUR", 0, 6);
    ASSERT_TRUE(replaced.isSuccess());
    EXPECT_EQ(KTChartExchangeData::decode(*readCache("ktforex_chart_app_usd_eur_6")).value(),
              replaced.value());
    EXPECT_FALSE(readCache("ktforex_chart_app_usd_gbp_7")); // the prefix's other series go with a success
}

// Calls getChartData directly and not through chart(), whose waiting would hide a completion that
// came late. The flag is read right after the call, with nothing in between that could run pending
// work.
TEST_F(Chart, FromTheCacheTheCompletionRunsBeforeTheCallReturns) {
    writeCache("ktforex_chart_app_usd_eur_6", series(10.0));
    bool called = false;
    forex->getChartData("USD", "EUR", 6, std::nullopt, "app", [&](const ChartResult& r) {
        called = true;
        EXPECT_TRUE(r.isSuccess());
    });
    EXPECT_TRUE(called); // 6 days shares the 6-month file
}

// Offline, age no longer matters: a stale file is served as a success with a console line, and
// only a pair without a file fails.
TEST_F(Chart, OfflineServesStaleFilesAndFailsMissingOnes) {
    monitor->setStatus(network::PathStatus::unsatisfied);
    // If a request goes out after all it fails, so a success below can only come from the stored
    // file.
    transport->reply("/time-series", FakeTransport::transportError("unreachable"));
    writeCache("ktforex_chart_app_usd_eur_6", series(999999.0));
    auto stale = chart("USD", "EUR", 0, 6);
    ASSERT_TRUE(stale.isSuccess());
    EXPECT_TRUE(console.contains("No Internet. So, Chart data loaded from stored file!"));
    EXPECT_TRUE(readCache("ktforex_chart_app_usd_eur_6"));

    // 60 days without months names a file ending in "_60", and no such file was written.
    auto missing = chart("USD", "GBP", 60, std::nullopt);
    EXPECT_EQ(missing.error(), KTForexError::noInternet());
    EXPECT_TRUE(console.contains("Chart - No Internet Connection"));
    EXPECT_TRUE(readCache("ktforex_chart_app_usd_eur_6")); // offline: nothing removed

    // An undecodable file is deleted and downloaded again, whatever the network.
    writeCache("ktforex_chart_app_usd_jpy_7", "not json");
    auto broken = chart("USD", "JPY", 7, std::nullopt);
    // The deletion comes first, so the pair now has no file and ends in the same error as one that
    // never had any.
    EXPECT_EQ(broken.error(), KTForexError::noInternet());
    EXPECT_TRUE(console.contains("Deleted chart file"));
    EXPECT_FALSE(readCache("ktforex_chart_app_usd_jpy_7"));
}

TEST_F(Chart, UnreadableFilesAndBadCodesFailInsteadOfHanging) {
    // A directory in the file's place exists but cannot be read as a file. That reaches the read
    // error path, which differs from a missing file and from one that does not decode.
    ASSERT_TRUE(foundation::paths::ensureDirectory(cacheFile("ktforex_chart_app_usd_eur_6")));
    auto unreadable = chart("USD", "EUR", 0, 6);
    ASSERT_TRUE(unreadable.isFailure());
    EXPECT_EQ(unreadable.error().kind(), KTForexError::Kind::other);
    // The code and the prefix both become part of a file name and must not lead out of the cache
    // folder. Either one fails the call with the same error, through the completion.
    auto badCode = chart("USD", "../../x", 0, 6);
    EXPECT_EQ(badCode.error(), KTForexError::other("Could not construct chart API URL"));
    auto badPrefix = chart("USD", "EUR", 0, 6, "a/b");
    EXPECT_EQ(badPrefix.error(), KTForexError::other("Could not construct chart API URL"));
    // Covers all three calls above: the unreadable file does not fall back to a download either.
    EXPECT_EQ(transport->count("/time-series"), 0u);
}

// Each source spells the same question differently: base and currencies, base and symbols, or from
// and to, with start and end under their own names too. The expected text fixes the order of the
// parameters as well.
TEST_F(Chart, RequestsOfEachSourceAndTheirDates) {
    const auto s = rates_testing::fakeSettings();
    struct Row {
        KTForexSource source;
        std::string url;
    };
    const std::vector<Row> rows = {
        {KTForexSource::heroku,
         "https://own.example/chart?base=USD&currencies=EUR&start=2025-12-01&end=2026-01-01"},
        {KTForexSource::openexchange,
         "https://oxr.example/api/time-series.json?app_id=" + s.openexchangeAppId +
             "&base=USD&currencies=EUR&start=2025-12-01&end=2026-01-01"},
        {KTForexSource::apilayer, "https://layer.example/exchangerates_data/timeseries?base=USD&symbols=EUR"
                                  "&start_date=2025-12-01&end_date=2026-01-01"},
        {KTForexSource::fastforex,
         "https://ff.example/time-series?from=USD&to=EUR&start=2025-12-01&end=2026-01-01"
         "&api_key=" +
             s.fastforexKey},
    };
    for (const auto& row : rows) {
        auto request = KTForex::getChartURLRequest(row.source, "USD", "EUR", "2025-12-01", "2026-01-01", s);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->url, row.url);
        // The apilayer key travels as a request value and not in the address, whereas openexchange
        // and fastforex carry theirs in the query.
        EXPECT_EQ(request->value("apikey").has_value(), row.source == KTForexSource::apilayer);
        EXPECT_EQ(request->value("accept").has_value(), row.source == KTForexSource::fastforex);
    }
    // Month arithmetic is Gregorian and in UTC: 31 March less one month is 28 February.
    EXPECT_EQ(KTFConstants::apiDateString(KTFConstants::subtractingMonths(Date::fromUnix(1743465599.0), 1)),
              "2025-02-28");
    // 1767225600 is midnight UTC on 2026-01-01, so any shift into a local time zone west of UTC
    // would show up as the day before.
    EXPECT_EQ(KTFConstants::apiDateString(KTFConstants::subtractingMonths(Date::fromUnix(1767225600.0), 12)),
              "2025-01-01");

    // A six-month download of today (2026-01-01) asks from 2025-07-01; BTC goes to fastforex.
    transport->reply("/api/time-series.json", FakeTransport::json(R"({"base":"USD","rates":{}})"));
    auto btc = await<ChartResult>([&](auto done) {
        KTForex::downloadChartExchangeData("BTC", "USD", KTFConstants::subtractingMonths(Date::now(), 6),
                                           Date::now(), KTForexSource::openexchange, done, services);
    });
    EXPECT_TRUE(btc.isSuccess());
    // Both paths have an answer ready, so the success above does not tell which source was asked.
    // The count and the last request do: openexchange was passed in, yet fastforex got the
    // request.
    EXPECT_EQ(transport->count("/api/time-series.json"), 0u);
    auto last = transport->requests().back();
    EXPECT_EQ(FakeTransport::pathOf(last.url), "/time-series");
    EXPECT_NE(last.url.find("start=2025-07-01&end=2026-01-01"), std::string::npos);
}

// openexchange and apilayer group their answers by day, then by code, while the record wants code,
// then day. EUR ends up with 2025-12-30 and 2026-01-01, and 2025-12-31 gives no point because it
// lists only GBP. GBP was not asked for and is dropped.
TEST_F(Chart, EachSourcesAnswerIsKeyedByCode) {
    const std::string dayFirst =
        R"({"base":"USD","rates":{"2026-01-01":{"EUR":0.9,"GBP":0.8},"2025-12-31":{"GBP":0.81},)"
        R"("2025-12-30":{"EUR":0.92}}})";
    transport->reply("/api/time-series.json", FakeTransport::json(dayFirst));
    transport->reply("/exchangerates_data/timeseries", FakeTransport::json(dayFirst));
    transport->reply("/chart", FakeTransport::json(
                                   R"({"timestamp":"t","base":"USD","rates":{"EUR":{"2026-01-01":0.9}}})"));
    transport->reply(
        "/time-series",
        FakeTransport::json(R"({"base":"USD","results":{"EUR":{"2026-01-01":0.9},"XYZ":{"d":1}}})"));
    const std::map<std::string, double> eur = {{"2025-12-30", 0.92}, {"2026-01-01", 0.9}};
    for (auto source : {KTForexSource::openexchange, KTForexSource::apilayer}) {
        auto r = await<ChartResult>([&](auto done) {
            KTForex::downloadChartExchangeData("USD", "EUR", Date::now(), Date::now(), source, done,
                                               services);
        });
        ASSERT_TRUE(r.isSuccess());
        EXPECT_EQ(r.value().rates, (std::map<std::string, std::map<std::string, double>>{{"EUR", eur}}));
        EXPECT_EQ(r.value().base, "USD");
        // An exact comparison works only while the test clock stands still between the download
        // and this line.
        EXPECT_EQ(r.value().downloadedOn, Date::now());
        EXPECT_FALSE(r.value().timestamp);
    }
    auto own = await<ChartResult>([&](auto done) {
        KTForex::downloadChartExchangeData("USD", "EUR", Date::now(), Date::now(), KTForexSource::heroku,
                                           done, services);
    });
    ASSERT_TRUE(own.isSuccess());
    // In a chart answer the time stamp is text, unlike the number in the latest rates, and it is
    // carried over as sent.
    EXPECT_EQ(own.value().timestamp, "t");
    EXPECT_EQ(own.value().downloadedOn, Date::now());
    auto ff = await<ChartResult>([&](auto done) {
        KTForex::downloadChartExchangeData("USD", "EUR", Date::now(), Date::now(), KTForexSource::fastforex,
                                           done, services);
    });
    ASSERT_TRUE(ff.isSuccess());
    // Already grouped by code, this answer is taken over whole: XYZ stays although only EUR was
    // requested, and so does its key "d", which is no date.
    EXPECT_EQ(ff.value().rates.size(), 2u); // "results" unchanged
}

// Fixes which problem wins. Error text in a JSON body is reported as it stands; otherwise a bad
// status is named by its number. With status 200, a body that is not declared as JSON is refused,
// and then JSON without rates, for which the bare number 3 stands as well. A transport failure
// keeps its own text.
TEST_F(Chart, FailingSeriesAnswers) {
    struct Row {
        const char* name;
        foundation::DataTaskResult answer;
        KTForexError expected;
    };
    const std::vector<Row> rows = {
        {"404 with error text", FakeTransport::json(R"({"error":"Unknown pair"})", 404),
         KTForexError::other("Unknown pair")},
        {"500 without a body", FakeTransport::http(500, std::nullopt, std::nullopt),
         KTForexError::serverError("Invalid response code: 500")},
        {"200 HTML", FakeTransport::http(200, "text/html", "<p>"),
         KTForexError::serverError("Server doesn't provide JSON!")},
        {"no rates", FakeTransport::json(R"({"base":"USD"})"), KTForexError::serverError("Invalid JSON!")},
        {"scalar", FakeTransport::json("3"), KTForexError::serverError("Invalid JSON!")},
        {"transport", FakeTransport::transportError("reset"), KTForexError::serverError("reset")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        transport->reply("/api/time-series.json", row.answer);
        auto r = await<ChartResult>([&](auto done) {
            KTForex::downloadChartExchangeData("USD", "EUR", Date::now(), Date::now(),
                                               KTForexSource::openexchange, done, services);
        });
        ASSERT_TRUE(r.isFailure());
        EXPECT_EQ(r.error(), row.expected);
    }
}

TEST_F(Chart, OneDayRatesComeFromTheOwnServer) {
    transport->reply("/historical",
                     FakeTransport::json(R"({"base":"USD","rates":{"EUR":{"2025-06-01":0.93}}})"));
    // 1748736000 is midnight UTC on 2025-06-01, which the request must carry as that same day.
    auto r = await<ChartResult>([&](auto done) {
        KTForex::downloadHistoricalExchangeData(Date::fromUnix(1748736000.0), "USD", "EUR", done, services);
    });
    ASSERT_TRUE(r.isSuccess());
    EXPECT_EQ(r.value().rates.at("EUR").at("2025-06-01"), 0.93);
    EXPECT_EQ(transport->requests().back().url,
              "https://own.example/historical?base=USD&currencies=EUR&date=2025-06-01");

    // Here a missing base is reported as a serialization error, not as the "Invalid JSON!" that
    // the time series gives for missing rates.
    transport->reply("/historical", FakeTransport::json(R"({"rates":{}})"));
    auto bad = await<ChartResult>([&](auto done) {
        KTForex::downloadHistoricalExchangeData(Date::now(), "USD", "EUR", done, services);
    });
    EXPECT_EQ(bad.error().kind(), KTForexError::Kind::objectSerialization);
    EXPECT_TRUE(bad.error().text().starts_with("JSON Error: "));
}

// The match ignores case and looks only at the start of the name, so "app" also takes
// "KTForex_Chart_App_x" and the files of "apple". A leading dot breaks the match, and the latest
// rates in the same folder stay.
TEST_F(Chart, RemovingAPrefixsFiles) {
    for (const char* name :
         {"ktforex_chart_app_usd_eur_6", "KTForex_Chart_App_x", "ktforex_chart_apple_usd_eur_6",
          "ktforex_chart_web_usd_eur_6", ".ktforex_chart_app_hidden"}) {
        writeCache(name, "{}");
    }
    KTForex::removeAllChartPlistFiles("app");
    EXPECT_FALSE(readCache("ktforex_chart_app_usd_eur_6"));
    EXPECT_FALSE(readCache("KTForex_Chart_App_x"));
    EXPECT_FALSE(readCache("ktforex_chart_apple_usd_eur_6"));
    EXPECT_TRUE(readCache("ktforex_chart_web_usd_eur_6"));
    EXPECT_TRUE(readCache(".ktforex_chart_app_hidden"));
    EXPECT_TRUE(readCache("latest"));
}

TEST(ChartRates, PointsSortedAtTheEndOfTheirDayAndNeverInTheFuture) {
    varnel_testing::VirtualTime time(Date::fromUnix(1767268800.0)); // 2026-01-01 12:00 UTC
    KTChartExchangeData data;
    data.base = "USD";
    // Five entries give three points: "30.04.2024" has the wrong form and 30 February does not
    // exist, so both are skipped without failing the rest.
    data.rates["EUR"] = {
        {"2024-05-01", 2}, {"2024-04-30", 1}, {"30.04.2024", 9}, {"2024-02-30", 9}, {"2026-01-01", 3}};
    data.rates["GBP"] = {};
    auto points = data.getChartRates("EUR");
    ASSERT_TRUE(points);
    ASSERT_EQ(points->size(), 3u);
    EXPECT_EQ((*points)[0], (KTChartValues{Date::fromUnix(1714521599.0), 1})); // 2024-04-30 23:59:59
    EXPECT_EQ((*points)[1].value, 2);
    // The end of 2026-01-01 would lie twelve hours ahead of the clock, which stands at noon, so
    // the point is moved back to now.
    EXPECT_EQ((*points)[2], (KTChartValues{Date::now(), 3}));
    // A code with no days gives an empty list, while a code the record lacks gives none. Callers
    // can tell the two apart.
    EXPECT_EQ(data.getChartRates("GBP"), std::vector<KTChartValues>{});
    EXPECT_FALSE(data.getChartRates("JPY"));
    EXPECT_FALSE(KTChartExchangeData{}.getChartRates("EUR"));
}

TEST(ChartRecord, JSONFormRoundTrips) {
    KTChartExchangeData data;
    data.base = "USD";
    // 0.1 + 0.2 is not the double 0.3 but 0.30000000000000004, so output rounded to fewer digits
    // would break the equality below. The fraction of a second in downloadedOn serves the same
    // purpose.
    data.rates["EUR"]["2026-01-01"] = 0.1 + 0.2;
    data.downloadedOn = Date{788918400.123};
    auto back = KTChartExchangeData::decode(data.encode());
    ASSERT_TRUE(back.isSuccess());
    EXPECT_EQ(back.value(), data);
    // An absent time stamp is left out of the text altogether, not written as null.
    EXPECT_EQ(data.encode().find("timestamp"), std::string::npos);
    EXPECT_TRUE(KTChartExchangeData::decode(R"({"base":"USD","rates":{"EUR":{"d":"x"}}})").isFailure());
    EXPECT_TRUE(KTChartExchangeData::decode(R"({"rates":{}})").isFailure());
    // A value JSON cannot hold fails the encoding rather than becoming null.
    data.rates["EUR"]["2026-01-02"] = std::numeric_limits<double>::infinity();
    EXPECT_THROW(data.encode(), std::invalid_argument);
}

} // namespace
