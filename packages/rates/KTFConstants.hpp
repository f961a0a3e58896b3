#pragma once
// Endpoints and access keys of the rate services, and the fixed names of the rate caches. Hosts and
// keys come from the run-time settings; every address is a host plus one of the paths below.
#include <string>
#include <string_view>

#include "packages/rates/KTRateServiceSettings.hpp"
#include "platform/foundation/Date.hpp"

struct KTFConstants {
    static constexpr std::string_view latestPlistName = "latest";
    static constexpr std::string_view apiDateFormat = "yyyy-MM-dd";

    using Settings = KTRateServiceSettings;

    static std::string herokuLatestAPIURLString(const Settings& s) { return s.ownServerHost + "/latest"; }
    static std::string herokuChartAPIURLString(const Settings& s) { return s.ownServerHost + "/chart"; }
    static std::string historicalAPIURLString(const Settings& s) { return s.ownServerHost + "/historical"; }
    static std::string openexchangeLatestAPIURLString(const Settings& s) {
        return s.openexchangeHost + "/api/latest.json";
    }
    static std::string openexchangeChartAPIURLString(const Settings& s) {
        return s.openexchangeHost + "/api/time-series.json";
    }
    static std::string latestFreeAPIURLString(const Settings& s) {
        return s.apilayerHost + "/exchangerates_data/latest";
    }
    static std::string chartFreeAPIURLString(const Settings& s) {
        return s.apilayerHost + "/exchangerates_data/timeseries";
    }
    static std::string fastforexLatestAPIURLString(const Settings& s) {
        return s.fastforexHost + "/fetch-all";
    }
    static std::string fastforexDigitalLatestAPIURLString(const Settings& s) {
        return s.fastforexHost + "/crypto/fetch-prices";
    }
    static std::string fastforexChartAPIURLString(const Settings& s) {
        return s.fastforexHost + "/time-series";
    }

    static const std::string& heroku_app_id(const Settings& s) { return s.openexchangeAppId; }
    static const std::string& apiLayerAPIKeyString(const Settings& s) { return s.apilayerKey; }
    static const std::string& fastforex_api_key(const Settings& s) { return s.fastforexKey; }

    // A day as "yyyy-MM-dd" in UTC on the Gregorian calendar.
    static std::string apiDateString(foundation::Date date);
    // The same time of day `months` Gregorian months earlier (UTC); the day is clamped to the
    // length of the month reached.
    static foundation::Date subtractingMonths(foundation::Date date, int months);
    // Days since 1970-01-01 of a Gregorian date; the inverse of the civil date of a day number.
    static long long daysFromCivil(long long year, unsigned month, unsigned day);
    static unsigned daysInMonth(long long year, unsigned month);

    // True for codes and prefixes that may enter an address or a file name: [A-Za-z0-9], at most
    // 32 characters (codes must not be empty).
    static bool isSafeCode(std::string_view code);
    static bool isSafePrefix(std::string_view prefix);
};
