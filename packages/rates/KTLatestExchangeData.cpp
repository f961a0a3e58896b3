/*
 * Answers currency conversions from a table of rates and turns that table into JSON and back.
 * Conversion looks for a direct answer first and crosses two table entries last; a pair it cannot
 * resolve gives none. Reading goes from bytes through decode to fromJSON, which stops at the first
 * fault with a description. It checks types and the number of rates, not their size or the form of
 * the codes, so callers must do that themselves.
 */
#include "packages/rates/KTLatestExchangeData.hpp"

#include <nlohmann/json.hpp>

#include "packages/rates/JSONFields.hpp"

std::optional<double> KTLatestExchangeData::getExchangeRate(std::string_view fromCurrencyCode,
                                                            std::string_view toCurrencyCode) const {
    // Comes before any lookup, so even a code the table lacks converts to itself at 1.
    if (fromCurrencyCode == toCurrencyCode) {
        return 1.0;
    }
    // The EUR and XPF pair uses a constant in both directions, whatever the table holds for either
    // code.
    if (fromCurrencyCode == "EUR" && toCurrencyCode == "XPF") {
        return kEURToXPF;
    }
    if (toCurrencyCode == "EUR" && fromCurrencyCode == "XPF") {
        return 1.0 / kEURToXPF;
    }
    const auto fromRate = rates.find(std::string(fromCurrencyCode));
    const auto toRate = rates.find(std::string(toCurrencyCode));
    // USD needs no entry of its own: the table is read as units per dollar. With EUR at 0.8, USD
    // to EUR is 0.8 and EUR to USD is 1 / 0.8 = 1.25.
    if (fromCurrencyCode == "USD" && toRate != rates.end()) {
        return toRate->second;
    }
    if (toCurrencyCode == "USD" && fromRate != rates.end()) {
        return 1.0 / fromRate->second;
    }
    // Crosses through the common base: with EUR 0.8 and GBP 0.4, EUR to GBP is 1.25 * 0.4 = 0.5.
    if (fromRate != rates.end() && toRate != rates.end()) {
        // Reciprocal first, then the product: callers compare results bit for bit.
        const double reciprocal = 1.0 / fromRate->second;
        return reciprocal * toRate->second;
    }
    return std::nullopt;
}

std::optional<double> KTLatestExchangeData::convert(double number, std::string_view fromCurrencyCode,
                                                    std::string_view toCurrencyCode) const {
    const auto rate = getExchangeRate(fromCurrencyCode, toCurrencyCode);
    if (!rate) {
        return std::nullopt;
    }
    return *rate * number;
}

nlohmann::json KTLatestExchangeData::toJSON() const {
    nlohmann::json json = nlohmann::json::object();
    // The two optional times are left out when unset, while base and rates are written even when
    // empty, because fromJSON requires both keys.
    if (timestamp) {
        json["timestamp"] = rates_json::finiteNumber(*timestamp, [] { return "timestamp"; });
    }
    json["base"] = base;
    nlohmann::json rateObject = nlohmann::json::object();
    for (const auto& [code, rate] : rates) {
        rateObject[code] = rates_json::finiteNumber(rate, [&code = code] { return "rates." + code; });
    }
    json["rates"] = std::move(rateObject);
    if (downloadedOn) {
        json["downloadedOn"] = rates_json::finiteNumber(downloadedOn->timeIntervalSinceReferenceDate,
                                                        [] { return "downloadedOn"; });
    }
    return json;
}

std::string KTLatestExchangeData::encode() const {
    return toJSON().dump();
}

namespace {

using Decoded = foundation::Result<KTLatestExchangeData, DecodingError>;

Decoded fail(std::string description) {
    return Decoded::failure(DecodingError{std::move(description)});
}

// A JSON number as a double: integers that a writer emitted without a fraction count too.
double asDouble(const nlohmann::json& value) {
    return value.get<double>();
}

} // namespace

Decoded KTLatestExchangeData::fromJSON(const nlohmann::json& json) {
    if (!json.is_object()) {
        return fail("Expected an object for the latest rates");
    }
    KTLatestExchangeData data;
    // A null counts as absent, here and for downloadedOn; a value of another type fails the whole
    // read.
    if (const auto it = json.find("timestamp"); it != json.end() && !it->is_null()) {
        if (!it->is_number()) {
            return fail("Expected a number for key \"timestamp\"");
        }
        data.timestamp = asDouble(*it);
    }
    const auto base = json.find("base");
    if (base == json.end()) {
        return fail("No value associated with key \"base\"");
    }
    if (!base->is_string()) {
        return fail("Expected a string for key \"base\"");
    }
    data.base = base->get<std::string>();
    const auto rates = json.find("rates");
    if (rates == json.end()) {
        return fail("No value associated with key \"rates\"");
    }
    if (!rates->is_object()) {
        return fail("Expected an object for key \"rates\"");
    }
    // Checked before the copy, so an oversized object is refused without filling the map.
    if (rates->size() > maximumRateCount) {
        return fail("Too many rates (" + std::to_string(rates->size()) + ") for key \"rates\"");
    }
    for (const auto& [code, rate] : rates->items()) {
        // One bad rate rejects the table; no partial result is returned.
        if (!rate.is_number()) {
            return fail("Expected a number for rate \"" + code + "\"");
        }
        data.rates.emplace(code, asDouble(rate));
    }
    if (const auto it = json.find("downloadedOn"); it != json.end() && !it->is_null()) {
        if (!it->is_number()) {
            return fail("Expected a number for key \"downloadedOn\"");
        }
        data.downloadedOn = foundation::Date{asDouble(*it)};
    }
    return Decoded::success(std::move(data));
}

Decoded KTLatestExchangeData::decode(std::string_view bytes) {
    // With exceptions turned off, the parser marks bad input as a discarded value, which has to be
    // tested before fromJSON sees it.
    auto json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded()) {
        return fail("The data is not valid JSON");
    }
    return fromJSON(json);
}
