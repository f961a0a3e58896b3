/*
 * Checks how the latest rates are requested, read and merged, with a fake transport that answers
 * by path. Requests are first built directly for each source and compared as text. The download
 * tests then register a reply, start a download and wait for its one result. A fastforex download
 * makes two requests in a row, the rates and then the digital prices, so its tests must register
 * both replies unless the first is meant to fail. A last test fixes the texts that errors show to
 * users.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "packages/rates/tests/support/ForexTestSupport.hpp"
#include "platform/foundation/StringTable.hpp"

namespace {

using foundation::DataTaskResult;
using rates_testing::FakeTransport;
using LatestResult = KTForex::LatestResult;

class ForexRequests : public rates_testing::ForexTest {};

// Each source carries its key in its own way: openexchange and fastforex in the query, apilayer in
// a header. The own server gets neither a key nor a base, so asking it for EUR leaves the address
// as it is.
TEST_F(ForexRequests, LatestRequestsOfEverySource) {
    const auto settings = rates_testing::fakeSettings();
    auto heroku = KTForex::getLatestURLRequest(KTForexSource::heroku, true, "EUR", settings);
    ASSERT_TRUE(heroku);
    EXPECT_EQ(heroku->url, "https://own.example/latest");
    EXPECT_TRUE(heroku->allHTTPHeaderFields.empty());
    EXPECT_EQ(heroku->httpMethod, "GET");
    EXPECT_EQ(heroku->timeoutInterval, 60);

    auto oxr = KTForex::getLatestURLRequest(KTForexSource::openexchange, true, "USD", settings);
    ASSERT_TRUE(oxr);
    EXPECT_EQ(oxr->url, "https://oxr.example/api/latest.json?app_id=7b1f94c2e8a05d3c6f17b9e2a4d80c53&base=USD"
                        "&show_alternative=true");
    // The flag for digital currencies changes only the last query item here.
    auto oxrPlain = KTForex::getLatestURLRequest(KTForexSource::openexchange, false, "USD", settings);
    EXPECT_TRUE(oxrPlain->url.ends_with("&show_alternative=false"));

    auto layer = KTForex::getLatestURLRequest(KTForexSource::apilayer, false, "EUR", settings);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->url, "https://layer.example/exchangerates_data/latest?base=EUR");
    // The key travels in the header alone; the address compared above has no trace of it.
    EXPECT_EQ(layer->value("apikey"), settings.apilayerKey);

    auto ff = KTForex::getLatestURLRequest(KTForexSource::fastforex, false, "USD", settings);
    ASSERT_TRUE(ff);
    EXPECT_EQ(ff->url, "https://ff.example/fetch-all?from=USD&api_key=a4b7d0e93b-7f2c8e1d05-kwpmxz");
    ASSERT_EQ(ff->allHTTPHeaderFields.size(), 1u);
    EXPECT_EQ(ff->value("accept"), "application/json");

    // Codes that could change the address, and unset hosts, build no request.
    EXPECT_FALSE(KTForex::getLatestURLRequest(KTForexSource::fastforex, false, "USD&x=1", settings));
    EXPECT_FALSE(KTForex::getLatestURLRequest(KTForexSource::apilayer, false, "", settings));
    // Default settings leave the own server's host empty, so there is nothing to build an address
    // from.
    EXPECT_FALSE(KTForex::getLatestURLRequest(KTForexSource::heroku, false, "USD", KTRateServiceSettings{}));
}

// The callback writes to a local variable and the test never waits. The result is there on the
// next line only because the failure is delivered before downloadLatestExchangeData returns.
TEST_F(ForexRequests, UnbuildableRequestFailsAtOnceOnTheCallersThread) {
    services.settings = std::make_shared<const KTRateServiceSettings>();
    std::optional<LatestResult> result;
    KTForex::downloadLatestExchangeData(
        "USD", KTForexSource::heroku, false, [&](LatestResult r) { result = std::move(r); }, services);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->error(), KTForexError::other("Could not construct chart API URL"));
    EXPECT_TRUE(console.contains("Error: cannot create URL"));
    EXPECT_TRUE(transport->requests().empty());
}

// One row of the failure table. The path has to be the one that the source requests, or the answer
// is never served.
struct OutcomeCase {
    const char* name;
    KTForexSource source;
    const char* path;
    DataTaskResult answer;
    KTForexError expected;
    bool prefixOnly = false; // compare the start of the text only (the reader's own wording follows)
};

// The rows also fix the order of the checks. A bad status is judged before the MIME type, so a 500
// with HTML reports its code. With status 200 the MIME type is judged before the body, so valid
// JSON sent as text/html is still refused. An error member replaces the status text only when it
// is a string: the 403 gives "Invalid App ID", while the 404 with an object there falls back to
// "Invalid response code: 404".
TEST_F(ForexRequests, FailureOutcomesOfLatestDownloads) {
    const std::string html = "<html><body>oops</body></html>";
    const std::vector<OutcomeCase> cases = {
        {"transport error", KTForexSource::heroku, "/latest",
         FakeTransport::transportError("Could not resolve host"),
         KTForexError::serverError("Could not resolve host")},
        {"wrong MIME, valid JSON", KTForexSource::fastforex, "/fetch-all",
         FakeTransport::http(200, "text/html", R"({"base":"USD","results":{}})"),
         KTForexError::serverError("Server doesn't provide JSON!")},
        {"no MIME", KTForexSource::heroku, "/latest", FakeTransport::http(200, std::nullopt, "{}"),
         KTForexError::serverError("Server doesn't provide JSON!")},
        {"not JSON", KTForexSource::fastforex, "/fetch-all", FakeTransport::json(html),
         KTForexError::objectSerialization("The data couldn\u2019t be read"), true},
        {"no body", KTForexSource::heroku, "/latest",
         FakeTransport::http(200, "application/json", std::nullopt),
         KTForexError::objectSerialization("The data couldn\u2019t be read because it is missing.")},
        {"fastforex wrong shape", KTForexSource::fastforex, "/fetch-all",
         FakeTransport::json(R"({"base":"USD","results":{"EUR":"0.9"}})"),
         KTForexError::serverError("Invalid JSON!")},
        {"own server wrong shape", KTForexSource::heroku, "/latest", FakeTransport::json(R"([1,2])"),
         KTForexError::serverError("Invalid JSON!")},
        {"apilayer not a record", KTForexSource::apilayer, "/exchangerates_data/latest",
         FakeTransport::json(R"({"success":false})"),
         KTForexError::objectSerialization("No value associated with key"), true},
        {"403 with error member", KTForexSource::openexchange, "/api/latest.json",
         FakeTransport::json(R"({"error":"Invalid App ID"})", 403), KTForexError::other("Invalid App ID")},
        {"500 with HTML", KTForexSource::fastforex, "/fetch-all", FakeTransport::http(500, "text/html", html),
         KTForexError::serverError("Invalid response code: 500")},
        {"404 error member not a string", KTForexSource::heroku, "/latest",
         FakeTransport::json(R"({"error":{"code":1}})", 404),
         KTForexError::serverError("Invalid response code: 404")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Several rows share a path, so each row's answer has to replace the one before it.
        transport->reply(c.path, c.answer);
        auto result = await<LatestResult>(
            [&](auto done) { KTForex::downloadLatestExchangeData("USD", c.source, false, done, services); });
        // ASSERT leaves the whole test, not just this row, because the lines below need an error
        // to read.
        ASSERT_TRUE(result.isFailure());
        // Kind and text are compared apart so that rows with only a known beginning still have
        // their kind checked in full.
        EXPECT_EQ(result.error().kind(), c.expected.kind());
        if (c.prefixOnly) {
            EXPECT_TRUE(result.error().text().starts_with(c.expected.text())) << result.error().text();
        } else {
            EXPECT_EQ(result.error().text(), c.expected.text());
        }
    }
    // The 500 with an HTML body printed the JSON reader's complaint.
    bool printed = false;
    for (const auto& line : console.lines())
        printed = printed || line.starts_with("The data couldn\u2019t be read");
    EXPECT_TRUE(printed);
}

// Three pairs are asked for and two come back. LTC is simply absent from the result; a missing
// price is no error.
TEST_F(ForexRequests, FastforexMergesDigitalPricesAndSkipsMissingOnes) {
    transport->reply("/fetch-all", FakeTransport::json(R"({"base":"USD","results":{"EUR":0.9}})"));
    transport->reply("/crypto/fetch-prices",
                     FakeTransport::json(R"({"prices":{"BTC/USD":50000,"ETH/USD":2500}})"));
    auto result = await<LatestResult>([&](auto done) {
        KTForex::downloadLatestExchangeData("USD", KTForexSource::fastforex, false, done, services);
    });
    ASSERT_TRUE(result.isSuccess());
    const auto& data = result.value();
    EXPECT_EQ(data.base, "USD");
    // Comparing doubles exactly works because the expected values come from the same division as
    // the merged ones.
    EXPECT_EQ(data.rates,
              (std::map<std::string, double>{{"EUR", 0.9}, {"BTC", 1.0 / 50000}, {"ETH", 1.0 / 2500}}));
    // The fastforex body has no time of its own, so only the moment of the download is recorded.
    EXPECT_FALSE(data.timestamp);
    // Equality with a later reading of the clock holds only while the fixture keeps the clock
    // still.
    EXPECT_EQ(data.downloadedOn, foundation::Date::now());

    // The order counts: the rates come first and the prices second.
    auto requests = transport->requests();
    ASSERT_EQ(requests.size(), 2u);
    // The codes are letters and digits: "/" and "," go into the query as they are.
    EXPECT_EQ(FakeTransport::queryOf(requests[1].url),
              "pairs=BTC/USD,ETH/USD,LTC/USD&api_key=a4b7d0e93b-7f2c8e1d05-kwpmxz");
    ASSERT_EQ(requests[1].allHTTPHeaderFields.size(), 1u);
    EXPECT_EQ(requests[1].value("accept"), "application/json");
}

// An inverse must be a finite number to replace a rate. A price of 0 has none, and 1e-320 would
// give about 1e320, beyond the largest double of about 1.8e308, so BTC and ETH keep the rates from
// the first answer. LTC at 80 is usable and adds 0.0125.
TEST_F(ForexRequests, APriceThatCannotBeInvertedLeavesTheCodeAsItWas) {
    transport->reply("/fetch-all", FakeTransport::json(
                                       R"({"base":"USD","results":{"EUR":0.9,"BTC":0.00002,"ETH":0.0004}})"));
    transport->reply("/crypto/fetch-prices",
                     FakeTransport::json(R"({"prices":{"BTC/USD":0,"ETH/USD":1e-320,"LTC/USD":80}})"));
    auto result = await<LatestResult>([&](auto done) {
        KTForex::downloadLatestExchangeData("USD", KTForexSource::fastforex, false, done, services);
    });
    ASSERT_TRUE(result.isSuccess());
    EXPECT_EQ(result.value().rates, (std::map<std::string, double>{
                                        {"EUR", 0.9}, {"BTC", 0.00002}, {"ETH", 0.0004}, {"LTC", 1.0 / 80}}));
    // The merged record has to survive encoding and decoding, since encoded records are what is
    // kept in files.
    EXPECT_TRUE(KTLatestExchangeData::decode(result.value().encode()).isSuccess());
}

// The limit holds in three places: the fastforex rates, the openexchange record and the digital
// prices. Each is given one code too many, and the last part shows that exactly the maximum is
// accepted.
TEST_F(ForexRequests, AnAnswerWithAnAbsurdNumberOfCodesIsRefused) {
    // Builds distinct keys by counting in base 26, so 0 gives AAA, 27 gives ABB and 676 gives BAA.
    // From 17576 on the first character would run past Z.
    const auto rates = [](std::size_t count, const std::string& suffix = "") {
        nlohmann::json map = nlohmann::json::object();
        // Three capital letters apiece, as currency codes are.
        for (std::size_t i = 0; i < count; ++i)
            map[std::string{char('A' + i / 676), char('A' + i / 26 % 26), char('A' + i % 26)} + suffix] = 1.5;
        return map;
    };
    const auto tooMany = KTLatestExchangeData::maximumRateCount + 1;
    transport->reply("/fetch-all", FakeTransport::json(
                                       nlohmann::json{{"base", "USD"}, {"results", rates(tooMany)}}.dump()));
    transport->reply("/api/latest.json",
                     FakeTransport::json(nlohmann::json{{"base", "USD"}, {"rates", rates(tooMany)}}.dump()));
    auto fastforex = await<LatestResult>([&](auto done) {
        KTForex::downloadLatestExchangeData("USD", KTForexSource::fastforex, false, done, services);
    });
    // The two sources refuse in different ways: fastforex reports a body of the wrong shape,
    // openexchange a record that could not be decoded.
    EXPECT_EQ(fastforex.error(), KTForexError::serverError("Invalid JSON!"));
    auto openexchange = await<LatestResult>([&](auto done) {
        KTForex::downloadLatestExchangeData("USD", KTForexSource::openexchange, false, done, services);
    });
    ASSERT_TRUE(openexchange.isFailure());
    EXPECT_EQ(openexchange.error().kind(), KTForexError::Kind::objectSerialization);

    // The rates must be acceptable again, or the download would end before it asks for prices.
    transport->reply("/fetch-all", FakeTransport::json(R"({"base":"USD","results":{"EUR":0.9}})"));
    // Prices are keyed by pair, hence the suffix that turns AAA into AAA/USD.
    transport->reply("/crypto/fetch-prices",
                     FakeTransport::json(nlohmann::json{{"prices", rates(tooMany, "/USD")}}.dump()));
    auto prices = await<LatestResult>([&](auto done) {
        KTForex::downloadLatestExchangeData("USD", KTForexSource::fastforex, false, done, services);
    });
    EXPECT_EQ(prices.error(), KTForexError::serverError("Invalid JSON!"));

    // As many as any service has are fine.
    transport->reply(
        "/api/latest.json",
        FakeTransport::json(nlohmann::json{{"base", "USD"}, {"rates", rates(tooMany - 1)}}.dump()));
    // openexchange suits the boundary because no second request follows that could add codes to
    // the count.
    auto most = await<LatestResult>([&](auto done) {
        KTForex::downloadLatestExchangeData("USD", KTForexSource::openexchange, false, done, services);
    });
    ASSERT_TRUE(most.isSuccess());
    EXPECT_EQ(most.value().rates.size(), tooMany - 1);
}

// The rates arrive intact in each row, yet the caller gets an error and no partial record. Rates
// without their digital prices would otherwise look complete.
TEST_F(ForexRequests, FailingPricesRequestFailsTheWholeDownload) {
    transport->reply("/fetch-all", FakeTransport::json(R"({"base":"USD","results":{"EUR":0.9}})"));
    struct Row {
        DataTaskResult prices;
        KTForexError expected;
    };
    // The 429 row carries an error member with a string, but the prices request reports the status
    // code all the same. The first request would have passed that text on, as the 403 row of the
    // failure table shows.
    const std::vector<Row> rows = {
        {FakeTransport::json(R"({"error":"quota"})", 429),
         KTForexError::serverError("Invalid response code: 429")},
        {FakeTransport::json(R"({"prices":{"BTC/USD":"x"}})"), KTForexError::serverError("Invalid JSON!")},
        {FakeTransport::http(200, "text/plain", "{}"),
         KTForexError::serverError("Server doesn't provide JSON!")},
        {FakeTransport::transportError("timed out"), KTForexError::serverError("timed out")},
    };
    for (const auto& row : rows) {
        // Only the prices reply changes from row to row; the rates reply set before the loop goes
        // on serving the first request.
        transport->reply("/crypto/fetch-prices", row.prices);
        auto result = await<LatestResult>([&](auto done) {
            KTForex::downloadLatestExchangeData("USD", KTForexSource::fastforex, false, done, services);
        });
        ASSERT_TRUE(result.isFailure());
        EXPECT_EQ(result.error(), row.expected);
    }
}

// The server's timestamp is kept as sent, while the time of the download is taken from the local
// clock.
TEST_F(ForexRequests, OpenexchangeKeepsItsTimestampAndStampsTheDownload) {
    transport->reply(
        "/api/latest.json",
        FakeTransport::json(R"({"disclaimer":"d","timestamp":1700000000,"base":"USD","rates":{"EUR":0.9},)"
                            R"("downloadedOn":5})"));
    auto result = await<LatestResult>([&](auto done) {
        KTForex::downloadLatestExchangeData("USD", KTForexSource::openexchange, true, done, services);
    });
    ASSERT_TRUE(result.isSuccess());
    EXPECT_EQ(result.value().timestamp, 1700000000.0);
    // The 5 in the body must not win, or a server could decide how old the record appears.
    EXPECT_EQ(result.value().downloadedOn, foundation::Date::now());
    // Digital currencies were asked for, but openexchange takes them as a query flag and needs no
    // prices request.
    EXPECT_EQ(transport->count("/crypto/fetch-prices"), 0u);
}

// The English text is itself the key of the table and is shown when no entry exists. Only the
// heading is translated; the detail after the dash passes through unchanged.
TEST(ForexErrors, UserTextsGoThroughTheStringTable) {
    foundation::StringTable::shared().set("Server Error", "Serverfehler");
    EXPECT_EQ(KTForexError::serverError("x").localizedDescription(), "Serverfehler - x");
    // The table is shared by the whole process, so the entry has to go before the English texts
    // below, and later tests, are compared.
    foundation::StringTable::shared().clear();
    EXPECT_EQ(KTForexError::serverError("Server doesn't provide JSON!").localizedDescription(),
              "Server Error - Server doesn't provide JSON!");
    EXPECT_EQ(KTForexError::objectSerialization("d").localizedDescription(),
              "Error encoding exchange data for plist - d");
    // This kind has no heading, which lets a server's own message reach the user word for word.
    EXPECT_EQ(KTForexError::other("just this").localizedDescription(), "just this");
    EXPECT_EQ(KTForexError::dateError().localizedDescription(), "Date Error");
    EXPECT_EQ(KTForexError::noInternet().localizedDescription(), "No Internet Connection");
    // The generic text names the case, not the payload.
    EXPECT_EQ(KTForexError::other("a").genericDescription(), KTForexError::other("b").genericDescription());
    // Same payload, different kind: the texts must differ, so they depend on the kind alone.
    EXPECT_NE(KTForexError::other("a").genericDescription(),
              KTForexError::serverError("a").genericDescription());
}

} // namespace
