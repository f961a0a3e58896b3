/*
 * Reads, writes and hashes a currency's detail record and the three record types nested in it. The
 * ordered() overloads set the JSON layout for both writers: encode() dumps their result, and the
 * toJSON() methods dump it and parse it again into the plain JSON type. Reading runs from decode()
 * through the detail's fromJSON() to those of the nested types; the first failure ends it, and a
 * nested failure gets the outer key put in front. The detail's hash likewise builds on the hashes
 * of its parts.
 */
#include "packages/rates/KTCurrencyDetail.hpp"

#include <nlohmann/json.hpp>

#include "packages/rates/JSONFields.hpp"

namespace {

template <class T> using Decoded = foundation::Result<T, DecodingError>;

// Adds the outer key to a nested error, since the inner reader knows just its own key. When
// "coins" lacks "rare", the text becomes: In "coins": No value associated with key "rare".
template <class T> Decoded<T> failure(DecodingError error, const char* key) {
    error.description = std::string("In \"") + key + "\": " + error.description;
    return Decoded<T>::failure(std::move(error));
}

// ordered_json keeps insertion order, so in these overloads the order of the assignments is the
// key order of the encoded text.
nlohmann::ordered_json ordered(const KTCurrencySymbols& value) {
    nlohmann::ordered_json json;
    json["pref"] = value.pref;
    json["official"] = value.official;
    json["variation"] = value.variation;
    return json;
}

nlohmann::ordered_json ordered(const KTCurrencySubUnit& value) {
    nlohmann::ordered_json json;
    json["name"] = value.name;
    json["symbol"] = value.symbol;
    json["unit"] = value.unit;
    return json;
}

nlohmann::ordered_json ordered(const KTCurrencyVariation& value) {
    nlohmann::ordered_json json;
    json["frequent"] = value.frequent;
    json["rare"] = value.rare;
    return json;
}

// Calls the overloads for the nested types, which must therefore be declared above it.
nlohmann::ordered_json ordered(const KTCurrencyDetail& value) {
    nlohmann::ordered_json json;
    json["name"] = value.name;
    json["symbols"] = ordered(value.symbols);
    json["countries"] = value.countries;
    // Starts as an explicit array so that a record without subunits writes [] and not null, which
    // fromJSON() would refuse.
    nlohmann::ordered_json subunits = nlohmann::ordered_json::array();
    for (const auto& subunit : value.subunit) {
        subunits.push_back(ordered(subunit));
    }
    json["subunit"] = std::move(subunits);
    json["banknotes"] = ordered(value.banknotes);
    json["coins"] = ordered(value.coins);
    json["crypto"] = value.crypto;
    return json;
}

} // namespace

nlohmann::json KTCurrencySymbols::toJSON() const {
    // Going through text turns the ordered form into plain json, whose keys are sorted. The dump
    // throws when a string is not valid UTF-8, so this method can throw as well.
    return nlohmann::json::parse(ordered(*this).dump());
}

// readString() checks for an object first, so a nested value of the wrong kind, such as a text in
// place of the "symbols" object, comes back as an error and not as an exception.
Decoded<KTCurrencySymbols> KTCurrencySymbols::fromJSON(const nlohmann::json& json) {
    KTCurrencySymbols value;
    if (auto error = rates_json::readString(json, "pref", value.pref))
        return Decoded<KTCurrencySymbols>::failure(*error);
    if (auto error = rates_json::readString(json, "official", value.official)) {
        return Decoded<KTCurrencySymbols>::failure(*error);
    }
    if (auto error = rates_json::readStringList(json, "variation", value.variation)) {
        return Decoded<KTCurrencySymbols>::failure(*error);
    }
    return Decoded<KTCurrencySymbols>::success(std::move(value));
}

nlohmann::json KTCurrencySubUnit::toJSON() const {
    return nlohmann::json::parse(ordered(*this).dump());
}

// All three texts are required, but an empty one is accepted.
Decoded<KTCurrencySubUnit> KTCurrencySubUnit::fromJSON(const nlohmann::json& json) {
    KTCurrencySubUnit value;
    if (auto error = rates_json::readString(json, "name", value.name))
        return Decoded<KTCurrencySubUnit>::failure(*error);
    if (auto error = rates_json::readString(json, "symbol", value.symbol)) {
        return Decoded<KTCurrencySubUnit>::failure(*error);
    }
    if (auto error = rates_json::readString(json, "unit", value.unit))
        return Decoded<KTCurrencySubUnit>::failure(*error);
    return Decoded<KTCurrencySubUnit>::success(std::move(value));
}

nlohmann::json KTCurrencyVariation::toJSON() const {
    return nlohmann::json::parse(ordered(*this).dump());
}

Decoded<KTCurrencyVariation> KTCurrencyVariation::fromJSON(const nlohmann::json& json) {
    KTCurrencyVariation value;
    // Both lists must be present, though either may be an empty array.
    if (auto error = rates_json::readStringList(json, "frequent", value.frequent)) {
        return Decoded<KTCurrencyVariation>::failure(*error);
    }
    if (auto error = rates_json::readStringList(json, "rare", value.rare)) {
        return Decoded<KTCurrencyVariation>::failure(*error);
    }
    return Decoded<KTCurrencyVariation>::success(std::move(value));
}

nlohmann::json KTCurrencyDetail::toJSON() const {
    return nlohmann::json::parse(ordered(*this).dump());
}

std::string KTCurrencyDetail::encode() const {
    return ordered(*this).dump();
}

Decoded<KTCurrencyDetail> KTCurrencyDetail::fromJSON(const nlohmann::json& json) {
    using R = Decoded<KTCurrencyDetail>;
    KTCurrencyDetail value;
    if (auto error = rates_json::readString(json, "name", value.name)) return R::failure(*error);
    // at() throws on a missing key, so contains() comes first to report the gap as a failure
    // result. The same pairing guards "subunit" and the two variations below.
    if (!json.contains("symbols"))
        return R::failure(DecodingError{"No value associated with key \"symbols\""});
    auto symbols = KTCurrencySymbols::fromJSON(json.at("symbols"));
    if (!symbols) return failure<KTCurrencyDetail>(symbols.error(), "symbols");
    value.symbols = std::move(symbols.value());
    if (auto error = rates_json::readStringList(json, "countries", value.countries))
        return R::failure(*error);
    if (!json.contains("subunit"))
        return R::failure(DecodingError{"No value associated with key \"subunit\""});
    const auto& subunits = json.at("subunit");
    if (!subunits.is_array()) return R::failure(DecodingError{"Expected an array for key \"subunit\""});
    // One bad element fails the whole record, and the error names "subunit" without the element's
    // position. An empty array is fine and leaves the list empty.
    for (const auto& element : subunits) {
        auto subunit = KTCurrencySubUnit::fromJSON(element);
        if (!subunit) return failure<KTCurrencyDetail>(subunit.error(), "subunit");
        value.subunit.push_back(std::move(subunit.value()));
    }
    // Each pair joins a key to the address of the field it fills, so one loop serves both.
    // Banknotes come first: if both keys are missing, the error names "banknotes".
    for (auto [key, target] : {std::pair{"banknotes", &value.banknotes}, std::pair{"coins", &value.coins}}) {
        if (!json.contains(key))
            return R::failure(DecodingError{std::string("No value associated with key \"") + key + "\""});
        auto variation = KTCurrencyVariation::fromJSON(json.at(key));
        if (!variation) return failure<KTCurrencyDetail>(variation.error(), key);
        *target = std::move(variation.value());
    }
    if (auto error = rates_json::readBool(json, "crypto", value.crypto)) return R::failure(*error);
    return R::success(std::move(value));
}

Decoded<KTCurrencyDetail> KTCurrencyDetail::decode(std::string_view bytes) {
    // The `false` turns off exceptions, so malformed text comes back as a discarded value, which
    // has to be tested before fromJSON() sees it.
    auto json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded()) {
        return Decoded<KTCurrencyDetail>::failure(DecodingError{"The data is not valid JSON"});
    }
    return fromJSON(json);
}

// Each step mixes the new value into the seed built so far, so the order of the fields matters:
// swapping the texts of `pref` and `official` normally gives another hash.
std::size_t std::hash<KTCurrencySymbols>::operator()(const KTCurrencySymbols& value) const noexcept {
    std::size_t seed = 0;
    rates_json::hashCombineValue(seed, value.pref);
    rates_json::hashCombineValue(seed, value.official);
    rates_json::hashCombineList(seed, value.variation);
    return seed;
}

std::size_t std::hash<KTCurrencySubUnit>::operator()(const KTCurrencySubUnit& value) const noexcept {
    std::size_t seed = 0;
    rates_json::hashCombineValue(seed, value.name);
    rates_json::hashCombineValue(seed, value.symbol);
    rates_json::hashCombineValue(seed, value.unit);
    return seed;
}

std::size_t std::hash<KTCurrencyVariation>::operator()(const KTCurrencyVariation& value) const noexcept {
    std::size_t seed = 0;
    // hashCombineList() mixes in the length before the elements, which marks where one list ends.
    // One entry in `frequent` and none in `rare` feeds in 1, entry, 0; the reverse feeds in 0, 1,
    // entry.
    rates_json::hashCombineList(seed, value.frequent);
    rates_json::hashCombineList(seed, value.rare);
    return seed;
}

std::size_t std::hash<KTCurrencyDetail>::operator()(const KTCurrencyDetail& value) const noexcept {
    std::size_t seed = 0;
    rates_json::hashCombineValue(seed, value.name);
    // hashCombineValue() picks the std::hash specialisation of the nested type, so a field added
    // to that type's hash counts here too.
    rates_json::hashCombineValue(seed, value.symbols);
    rates_json::hashCombineList(seed, value.countries);
    // hashCombineList() takes lists of strings only, so the length and the elements are mixed in
    // by hand in the same order.
    rates_json::hashCombine(seed, value.subunit.size());
    for (const auto& subunit : value.subunit) {
        rates_json::hashCombineValue(seed, subunit);
    }
    rates_json::hashCombineValue(seed, value.banknotes);
    rates_json::hashCombineValue(seed, value.coins);
    rates_json::hashCombineValue(seed, value.crypto);
    return seed;
}
