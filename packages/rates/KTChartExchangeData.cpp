/*
 * Converts a rate series between its maps and JSON, and turns one currency's days into dated chart
 * points. decode() parses the bytes and hands the result to fromJSON(), while encode() dumps what
 * toJSON() builds. Day texts pass through both directions as plain keys; they are checked when
 * getChartRates() turns them into dates, so a malformed day survives loading and saving but yields
 * no point.
 */
#include "packages/rates/KTChartExchangeData.hpp"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "packages/rates/JSONFields.hpp"
#include "packages/rates/KTFConstants.hpp"

namespace {

using R = foundation::Result<KTChartExchangeData, DecodingError>;

// Accepts decimal digits alone: a sign, a space or an empty text gives none. A very long text
// wraps around in the unsigned value, which is why endOfDay() also limits the length of month and
// day.
std::optional<unsigned> digits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (unsigned char c : text) {
        if (!std::isdigit(c)) return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

// "yyyy-MM-dd" -> 23:59:59 UTC of that day.
std::optional<foundation::Date> endOfDay(std::string_view text) {
    auto first = text.find('-');
    auto second = first == std::string_view::npos ? first : text.find('-', first + 1);
    // Requiring the first dash at index 4 fixes the year at four characters and also covers a text
    // without a dash, where `first` is npos.
    if (first != 4 || second == std::string_view::npos) return std::nullopt;
    auto y = digits(text.substr(0, 4));
    auto m = digits(text.substr(5, second - 5));
    auto d = digits(text.substr(second + 1));
    // One-digit months and days pass: in "2024-3-5" the second dash is at 6, so the month has 6 -
    // 5 = 1 character and the day 8 - 6 - 1 = 1. A third dash ends up in the day text and fails in
    // digits().
    if (!y || !m || !d || second - 5 > 2 || text.size() - second - 1 > 2) return std::nullopt;
    if (*m < 1 || *m > 12 || *d < 1 || *d > KTFConstants::daysInMonth(*y, *m)) return std::nullopt;
    const double days = static_cast<double>(KTFConstants::daysFromCivil(*y, *m, *d));
    // 86399 is 23 * 3600 + 59 * 60 + 59, the last whole second of the day.
    return foundation::Date::fromUnix(days * 86400.0 + 86399.0);
}

} // namespace

std::optional<std::vector<KTChartValues>> KTChartExchangeData::getChartRates(std::string_view code) const {
    auto entry = rates.find(std::string(code));
    // An unknown code gives none, but a known code whose days are all unreadable gives an empty
    // list.
    if (rates.empty() || entry == rates.end()) return std::nullopt;
    std::vector<KTChartValues> points;
    for (const auto& [day, value] : entry->second) {
        auto date = endOfDay(day);
        if (!date) continue;
        const foundation::Date now = foundation::Date::now();
        // The end of the current day still lies ahead, so today's point is pulled back to the
        // present moment.
        if (*date > now) date = now;
        points.push_back(KTChartValues{*date, value});
    }
    // The map orders days as text, which puts "2024-10-1" before "2024-9-1", so the points need
    // sorting by date. Points with equal dates keep their map order.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.date < b.date; });
    return points;
}

nlohmann::json KTChartExchangeData::toJSON() const {
    nlohmann::json json = nlohmann::json::object();
    if (timestamp) json["timestamp"] = *timestamp;
    json["base"] = base;
    nlohmann::json outer = nlohmann::json::object();
    for (const auto& [code, days] : rates) {
        nlohmann::json inner = nlohmann::json::object();
        // The lambda joins the key path, such as "rates.EUR.2024-03-05", when finiteNumber() has
        // an error to report, so ordinary values don't pay for building it.
        for (const auto& [day, value] : days)
            inner[day] = rates_json::finiteNumber(
                value, [&code = code, &day = day] { return "rates." + code + "." + day; });
        outer[code] = std::move(inner);
    }
    json["rates"] = std::move(outer);
    if (downloadedOn)
        json["downloadedOn"] = rates_json::finiteNumber(downloadedOn->timeIntervalSinceReferenceDate,
                                                        [] { return "downloadedOn"; });
    return json;
}

std::string KTChartExchangeData::encode() const {
    return toJSON().dump();
}

// Stops at the first problem and drops the partly filled record. A null `timestamp` or
// `downloadedOn` counts as absent, whereas `base` and `rates` must be there with the right type.
R KTChartExchangeData::fromJSON(const nlohmann::json& json) {
    if (!json.is_object()) return R::failure(DecodingError{"Expected an object at the top level"});
    KTChartExchangeData data;
    if (auto it = json.find("timestamp"); it != json.end() && !it->is_null()) {
        if (!it->is_string()) return R::failure(DecodingError{"Expected a string for key \"timestamp\""});
        data.timestamp = it->get<std::string>();
    }
    auto base = json.find("base");
    if (base == json.end()) return R::failure(DecodingError{"No value associated with key \"base\""});
    if (!base->is_string()) return R::failure(DecodingError{"Expected a string for key \"base\""});
    data.base = base->get<std::string>();
    auto outer = json.find("rates");
    if (outer == json.end()) return R::failure(DecodingError{"No value associated with key \"rates\""});
    if (!outer->is_object()) return R::failure(DecodingError{"Expected an object for key \"rates\""});
    for (const auto& [code, days] : outer->items()) {
        if (!days.is_object())
            return R::failure(DecodingError{"Expected an object for key \"rates." + code + "\""});
        // Creating the entry before reading its days keeps a code with an empty object in `rates`,
        // so getChartRates() finds it.
        auto& map = data.rates[code];
        for (const auto& [day, value] : days.items()) {
            if (!value.is_number()) {
                return R::failure(
                    DecodingError{"Expected a number for key \"rates." + code + "." + day + "\""});
            }
            // Whole numbers in the JSON are accepted too and become doubles.
            map[day] = value.get<double>();
        }
    }
    if (auto it = json.find("downloadedOn"); it != json.end() && !it->is_null()) {
        if (!it->is_number()) return R::failure(DecodingError{"Expected a number for key \"downloadedOn\""});
        data.downloadedOn = foundation::Date{it->get<double>()};
    }
    return R::success(std::move(data));
}

R KTChartExchangeData::decode(std::string_view bytes) {
    nlohmann::json json;
    try {
        // Malformed text makes parse() throw; the catch turns that into a failure result, with the
        // parser's own message in parentheses.
        json = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& e) {
        return R::failure(DecodingError{
            std::string("The data couldn\u2019t be read because it isn\u2019t in the correct format. (") +
            e.what() + ")"});
    }
    return fromJSON(json);
}
