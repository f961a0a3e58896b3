#pragma once
// Rate series: currency code -> day ("yyyy-MM-dd") -> units of that currency per unit of `base`.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "packages/rates/DecodingError.hpp"
#include "packages/rates/KTChartValues.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Result.hpp"

struct KTChartExchangeData {
    std::optional<std::string> timestamp;
    std::string base;
    std::map<std::string, std::map<std::string, double>> rates;
    // When the series was received; a cache file's age is measured from it.
    std::optional<foundation::Date> downloadedOn;

    // The code's points, oldest first, each at 23:59:59 UTC of its day (but never later than now);
    // day texts that are not "yyyy-MM-dd" are left out. None when `rates` has no entry for the code.
    std::optional<std::vector<KTChartValues>> getChartRates(std::string_view code) const;

    // The JSON form: {"timestamp"?, "base", "rates", "downloadedOn"? (seconds since 2001-01-01 UTC)}.
    nlohmann::json toJSON() const;
    // Throws nlohmann::json::exception when a text is not valid UTF-8, std::invalid_argument for
    // a number that is not finite (JSON cannot hold it).
    std::string encode() const;
    static foundation::Result<KTChartExchangeData, DecodingError> fromJSON(const nlohmann::json& json);
    static foundation::Result<KTChartExchangeData, DecodingError> decode(std::string_view bytes);

    bool operator==(const KTChartExchangeData&) const = default;
};
