#pragma once
// The decimal places the user chose for amounts: the currency's own, or 0 to 4.
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace currency_decimal {

enum class KTCurrencyDecimal { auto_, zero, one, two, three, four };

// "Auto", "0", "1", "2", "3", "4".
std::string rawValue(KTCurrencyDecimal mode);
// Exact match against the six raw values; anything else gives none.
std::optional<KTCurrencyDecimal> fromRawValue(std::string_view rawValue);
// The six cases in declaration order.
const std::vector<KTCurrencyDecimal>& allCases();
// The same six cases, built once per process (the rounding editor offers it).
const std::vector<KTCurrencyDecimal>& decimalModeOptions();
// A new random identifier on every call (not stable between reads).
std::string id(KTCurrencyDecimal mode);
// The digit of zero to four; none for auto.
std::optional<int> digits(KTCurrencyDecimal mode);

} // namespace currency_decimal

using currency_decimal::KTCurrencyDecimal;

namespace currency_decimal {
// Coded as its raw value string; decoding another string throws std::invalid_argument.
inline void to_json(nlohmann::json& json, KTCurrencyDecimal mode) {
    json = rawValue(mode);
}
inline void from_json(const nlohmann::json& json, KTCurrencyDecimal& mode) {
    auto decoded = json.is_string() ? currency_decimal::fromRawValue(json.get<std::string>()) : std::nullopt;
    if (!decoded) throw std::invalid_argument("not a KTCurrencyDecimal raw value: " + json.dump());
    mode = *decoded;
}
} // namespace currency_decimal

template <> struct std::hash<KTCurrencyDecimal> {
    std::size_t operator()(KTCurrencyDecimal mode) const noexcept {
        return std::hash<std::string>{}(currency_decimal::rawValue(mode));
    }
};
