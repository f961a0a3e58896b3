/*
 * Gives a currency record its flag pictures, country names, JSON form, ordering and hash. Both
 * flag methods share the asset name rule, the bundle folder and the fallback symbol, and both JSON
 * writers share one template that differs only in the JSON type. The comparisons all rest on
 * operator<, which looks at the code alone, while the hash covers the stored fields, in line with
 * equality.
 */
#include "packages/rates/KTCurrency.hpp"

#include <nlohmann/json.hpp>

#include "packages/rates/JSONFields.hpp"
#include "packages/rates/KTForexBundle.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/UUID.hpp"

namespace {

constexpr const char* kMissingFlagSymbol = "questionmark.diamond";

// Changes ASCII letters only, whatever the locale: "us" becomes "US", and bytes of multi-byte
// characters stay as they are. The text is taken by value, so the record's own field is untouched.
std::string upperCased(std::string text) {
    for (auto& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::filesystem::path flagFolder() {
    return KTForexBundle::bundle().bundlePath();
}

} // namespace

std::string KTCurrency::id() const {
    return foundation::makeUUID();
}

std::optional<graphics::Image> KTCurrency::FlagUIImage() const {
    if (!flagImageName) {
        return graphics::Image::systemImage(kMissingFlagSymbol);
    }
    return graphics::Image::named(upperCased(*flagImageName), flagFolder());
}

declarative::Image KTCurrency::FlagViewImage(bool preferSFImage) const {
    // The check for an empty name keeps a bare ".circle" from being asked for; "dollarsign"
    // becomes "dollarsign.circle".
    if (preferSFImage && !sfSymbolName.empty()) {
        return declarative::Image::systemName(sfSymbolName + ".circle");
    }
    if (!flagImageName) {
        return declarative::Image::systemName(kMissingFlagSymbol);
    }
    const std::string assetName = upperCased(*flagImageName);
    const auto folder = flagFolder();
    // When the bitmap can't be loaded, the view still gets an image that refers to the asset by
    // name and folder, so unlike FlagUIImage() this method has no empty result.
    if (auto bitmap = graphics::Image::named(assetName, folder)) {
        return declarative::Image::fromImage(std::move(*bitmap))
            .interpolation(declarative::Interpolation::none);
    }
    return declarative::Image::asset(assetName, folder).interpolation(declarative::Interpolation::none);
}

std::vector<std::string> KTCurrency::countryList() const {
    const auto locale = foundation::Locale::current();
    std::vector<std::string> names;
    for (const auto& code : countryCodes) {
        // Codes without a name in the locale are skipped, so the names don't line up by index with
        // `countryCodes`.
        if (auto name = locale.localizedStringForRegionCode(code)) {
            names.push_back(std::move(*name));
        }
    }
    // A locale without a language code doesn't equal "en" and also gets the English names. For a
    // German locale and the code "DE" the list is "Deutschland", "Germany"; a name spelled alike
    // in both languages appears twice.
    if (locale.languageCode() == std::optional<std::string>("en")) {
        return names;
    }
    const foundation::Locale english("en_US");
    for (const auto& code : countryCodes) {
        if (auto name = english.localizedStringForRegionCode(code)) {
            names.push_back(std::move(*name));
        }
    }
    return names;
}

namespace {
// Keys in field order for the encoded text; the plain JSON value for callers that edit it.
template <class Json> Json currencyJSON(const KTCurrency& currency) {
    // With ordered_json the order of these assignments is the order of keys in the text; plain
    // json sorts its keys.
    Json json = Json::object();
    json["code"] = currency.code;
    json["name"] = currency.name;
    json["symbol"] = currency.symbol;
    json["sfSymbolName"] = currency.sfSymbolName;
    json["countryCodes"] = currency.countryCodes;
    if (currency.flagImageName) {
        json["flagImageName"] = *currency.flagImageName;
    }
    return json;
}
} // namespace

nlohmann::json KTCurrency::toJSON() const {
    return currencyJSON<nlohmann::json>(*this);
}

std::string KTCurrency::encode() const {
    return currencyJSON<nlohmann::ordered_json>(*this).dump();
}

foundation::Result<KTCurrency, DecodingError> KTCurrency::fromJSON(const nlohmann::json& json) {
    using Decoded = foundation::Result<KTCurrency, DecodingError>;
    KTCurrency currency;
    // This first read also refuses a value that is not an object, so the later lookups work on an
    // object.
    if (auto error = rates_json::readString(json, "code", currency.code)) return Decoded::failure(*error);
    if (auto error = rates_json::readString(json, "name", currency.name)) return Decoded::failure(*error);
    if (auto error = rates_json::readString(json, "symbol", currency.symbol)) return Decoded::failure(*error);
    if (auto error = rates_json::readString(json, "sfSymbolName", currency.sfSymbolName))
        return Decoded::failure(*error);
    if (auto error = rates_json::readStringList(json, "countryCodes", currency.countryCodes)) {
        return Decoded::failure(*error);
    }
    // A null flag name counts as absent, but another non-string type fails the whole read.
    if (const auto it = json.find("flagImageName"); it != json.end() && !it->is_null()) {
        if (!it->is_string()) {
            return Decoded::failure(DecodingError{"Expected a string for key \"flagImageName\""});
        }
        currency.flagImageName = it->get<std::string>();
    }
    return Decoded::success(std::move(currency));
}

// Two records with the same code but different names satisfy both <= and >= without being ==. A
// std::set of currencies therefore keeps one record per code, while a hashed set can keep both.
bool operator<(const KTCurrency& lhs, const KTCurrency& rhs) {
    return lhs.code < rhs.code;
}
bool operator>(const KTCurrency& lhs, const KTCurrency& rhs) {
    return rhs < lhs;
}
bool operator<=(const KTCurrency& lhs, const KTCurrency& rhs) {
    return !(rhs < lhs);
}
bool operator>=(const KTCurrency& lhs, const KTCurrency& rhs) {
    return !(lhs < rhs);
}

// Takes in the fields that == compares, so equal records get equal hashes. A value outside that
// comparison must not be mixed in here.
std::size_t std::hash<KTCurrency>::operator()(const KTCurrency& currency) const noexcept {
    std::size_t seed = 0;
    rates_json::hashCombineValue(seed, currency.code);
    rates_json::hashCombineValue(seed, currency.name);
    rates_json::hashCombineValue(seed, currency.symbol);
    rates_json::hashCombineValue(seed, currency.sfSymbolName);
    rates_json::hashCombineList(seed, currency.countryCodes);
    rates_json::hashCombineValue(seed, currency.flagImageName);
    return seed;
}
