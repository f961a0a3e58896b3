#pragma once
// The latest exchange rates: a base currency, how many units of every other currency one unit of
// the base buys, and when the rates were received. Every conversion of the system goes through
// getExchangeRate.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "packages/rates/DecodingError.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Result.hpp"

struct KTLatestExchangeData {
    // The source's own time stamp, carried as sent; never used in a computation.
    std::optional<double> timestamp;
    std::string base;
    // Units of each currency per one unit of `base`, keyed by code exactly as the source sent it.
    std::map<std::string, double> rates;
    // When the rates were received.
    std::optional<foundation::Date> downloadedOn;

    // Units of `toCurrencyCode` that one unit of `fromCurrencyCode` buys; none when the record
    // cannot tell. Codes are compared as passed in (case-sensitive).
    std::optional<double> getExchangeRate(std::string_view fromCurrencyCode,
                                          std::string_view toCurrencyCode) const;
    // `number` in the to-currency: rate × number, or none exactly when there is no rate.
    std::optional<double> convert(double number, std::string_view fromCurrencyCode,
                                  std::string_view toCurrencyCode) const;

    // More codes than any rate service has: an answer or a file holding more is refused.
    static constexpr std::size_t maximumRateCount = 4096;

    // The JSON form: {"timestamp"?, "base", "rates", "downloadedOn"? (seconds since 2001-01-01 UTC)}.
    // Numbers read back as the same 64-bit values that were written. Throws std::invalid_argument
    // for a number that is not finite (JSON cannot hold it).
    nlohmann::json toJSON() const;
    std::string encode() const;
    static foundation::Result<KTLatestExchangeData, DecodingError> fromJSON(const nlohmann::json& json);
    static foundation::Result<KTLatestExchangeData, DecodingError> decode(std::string_view bytes);

    bool operator==(const KTLatestExchangeData&) const = default;
};

// The fixed peg between the euro and the CFP franc.
inline constexpr double kEURToXPF = 119.33174;
