/*
 * Answers rate requests with fixed JSON, so tests can work out exact results. The constructor
 * hands the loopback base one table from request path to reply, and settings() points all four
 * service hosts at that one server, so the paths have to differ between services. The latest and
 * time-series replies agree with each other: a dollar is 0.9 EUR on 2026-01-01 and, where the day
 * before is given, 0.91 then.
 */
#include "packages/rates/tests/support/RateServer.hpp"

namespace rates_testing {

namespace {

std::map<std::string, RateServer::Reply> defaultReplies() {
    std::map<std::string, RateServer::Reply> r;
    // fastforex
    r["/fetch-all"] = {
        200, "application/json",
        R"({"base":"USD","results":{"EUR":0.9,"GBP":0.8,"JPY":150.5},"updated":"2026-01-01 00:00:00","ms":4})"};
    // These run the other way from the currency rates: 50000 is dollars per bitcoin, while EUR 0.9
    // is euros per dollar.
    r["/crypto/fetch-prices"] = {200, "application/json",
                                 R"({"prices":{"BTC/USD":50000,"ETH/USD":2500,"LTC/USD":80},"ms":3})"};
    r["/time-series"] = {200, "application/json",
                         R"({"start":"2025-12-01","end":"2026-01-01","interval":"P1D","base":"USD",)"
                         R"("results":{"EUR":{"2025-12-31":0.91,"2026-01-01":0.9}},"ms":7})"};
    // openexchangerates
    r["/api/latest.json"] = {200, "application/json",
                             R"({"disclaimer":"x","license":"y","timestamp":1767225600,"base":"USD",)"
                             R"("rates":{"EUR":0.9,"GBP":0.8}})"};
    // Keyed by date and then currency, unlike /time-series and /chart, which go by currency and
    // then date. GBP is absent on the second day, so the series has a gap.
    r["/api/time-series.json"] = {
        200, "application/json",
        R"({"disclaimer":"x","start_date":"2025-12-31","end_date":"2026-01-01","base":"USD",)"
        R"("rates":{"2025-12-31":{"EUR":0.91,"GBP":0.8},"2026-01-01":{"EUR":0.9}}})"};
    // apilayer
    r["/exchangerates_data/latest"] = {
        200, "application/json",
        R"({"success":true,"timestamp":1767225600,"base":"USD","date":"2026-01-01",)"
        R"("rates":{"EUR":0.9,"GBP":0.8}})"};
    r["/exchangerates_data/timeseries"] = {
        200, "application/json",
        R"({"success":true,"timeseries":true,"base":"USD",)"
        R"("rates":{"2025-12-31":{"EUR":0.91},"2026-01-01":{"EUR":0.9}}})"};
    // the own rate server
    r["/latest"] = {200, "application/json", R"({"base":"USD","rates":{"EUR":0.9,"GBP":0.8}})"};
    r["/chart"] = {200, "application/json",
                   R"({"base":"USD","rates":{"EUR":{"2025-12-31":0.91,"2026-01-01":0.9}}})"};
    r["/historical"] = {200, "application/json", R"({"base":"USD","rates":{"EUR":{"2025-06-01":0.93}}})"};
    return r;
}

} // namespace

RateServer::RateServer() : LoopbackServer(defaultReplies()) {}

KTRateServiceSettings RateServer::settings() const {
    KTRateServiceSettings s;
    s.ownServerHost = s.openexchangeHost = s.apilayerHost = s.fastforexHost = baseURL();
    s.fastforexKey = kFastforexKey;
    s.openexchangeAppId = kAppId;
    s.apilayerKey = kApilayerKey;
    return s;
}

} // namespace rates_testing
