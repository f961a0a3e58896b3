#pragma once
// Helpers shared by the rate service's source files.
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "packages/rates/KTForex.hpp"

namespace ktforex_detail {

inline constexpr const char* kCannotConstruct = "Could not construct chart API URL";

// An address that can be requested: http(s)://host... without spaces or control characters.
std::optional<foundation::URLRequest> makeRequest(const std::string& url);

inline bool isHTTPSuccess(const foundation::DataTaskResult& r) {
    return r.response && r.response->statusCode >= 200 && r.response->statusCode <= 299;
}
inline bool isJSONMime(const foundation::DataTaskResult& r) {
    return r.response && r.response->mimeType && *r.response->mimeType == "application/json";
}

// The platform JSON reader (top-level scalars allowed); the error's description on failure.
std::optional<nlohmann::json> readJSON(const std::optional<std::string>& body, std::string& errorDescription);

// A JSON object of numbers as a map; none when it is not one.
std::optional<std::map<std::string, double>> numberMap(const nlohmann::json& value);
// The same for one answer's rates or prices; none also when it holds more codes than any service
// has (KTLatestExchangeData::maximumRateCount).
std::optional<std::map<std::string, double>> rateMap(const nlohmann::json& value);

// Rates of real currencies span about 1e-11 (a rial in bitcoin) to 1e11 (a bitcoin in rials);
// four orders of magnitude more either way leave room for inflation and new coins, and keep out
// values no currency has (1e308, whose products overflow).
inline constexpr double kSmallestRate = 1e-15;
inline constexpr double kLargestRate = 1e15;

// A rate tells how many units one unit of the base buys: 0, less, no number at all or a value
// past the bounds says nothing.
inline bool isUsableRate(double rate) {
    return std::isfinite(rate) && rate >= kSmallestRate && rate <= kLargestRate;
}

// The latest rates of a source, read as KTForex::downloadLatestExchangeData reads them. A rate of the
// answer that says nothing is treated as missing: the code keeps the rate `previous` (the rates the
// service holds, of the same base) gave it, or has none.
void downloadLatest(std::string_view baseCurrency, KTForexSource forexSource, bool isForDigitalCurrency,
                    KTForex::LatestCompletion completion, const KTForexServices& services,
                    std::shared_ptr<const KTLatestExchangeData> previous);

// "Invalid response code: <status>" or "Http response error".
std::string responseCodeMessage(const foundation::DataTaskResult& r);

// "error" text of a JSON object body of a failed answer; a body that is not JSON prints the
// reader's description.
std::optional<std::string> errorMember(const foundation::DataTaskResult& r);

foundation::Result<std::filesystem::path, std::error_code> locate(std::string_view fileName);
void save(std::string_view data, std::string_view fileName);
// Deletes a file, printing "Deleted chart file" or "Error deleting chart file - ...".
void deleteFile(const std::filesystem::path& file);

inline bool isOnline(const KTForexServices& services) {
    return services.monitor && services.monitor->currentPath().status == network::PathStatus::satisfied;
}

} // namespace ktforex_detail
