#pragma once
// One currency of the catalog: code, name, sign, the system symbol of its sign, the countries that
// use it and its flag picture. Ordered by code alone; equal when all stored fields are equal.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "packages/rates/DecodingError.hpp"
#include "platform/declarative/Image.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/graphics/Image.hpp"

struct KTCurrency {
    std::string code;
    std::string name;
    std::string symbol;
    // The system symbol of the currency sign ("dollarsign"); may be empty.
    std::string sfSymbolName;
    std::vector<std::string> countryCodes;
    // Asset name of the flag picture in the package's bundle.
    std::optional<std::string> flagImageName;

    // An identifier for list views; not stored: every call gives a new one.
    std::string id() const;

    // The flag picture from the package's bundle (name upper-cased); the "questionmark.diamond"
    // symbol without a flag name; none when the bundle lacks the asset.
    std::optional<graphics::Image> FlagUIImage() const;
    // The picture for declarative views: the sign's symbol + ".circle" when preferred and known,
    // else the flag (drawn without smoothing), else "questionmark.diamond".
    declarative::Image FlagViewImage(bool preferSFImage) const;
    // The names of `countryCodes` in the current locale, then (unless its language is "en") in English.
    std::vector<std::string> countryList() const;

    // JSON form: "code", "name", "symbol", "sfSymbolName", "countryCodes" required; "flagImageName"
    // optional and left out when absent.
    nlohmann::json toJSON() const;
    // The JSON text with the keys in field order.
    std::string encode() const;
    static foundation::Result<KTCurrency, DecodingError> fromJSON(const nlohmann::json& json);

    bool operator==(const KTCurrency&) const = default;
};

// Ordering compares codes only: records with equal codes are neither less nor greater.
bool operator<(const KTCurrency& lhs, const KTCurrency& rhs);
bool operator>(const KTCurrency& lhs, const KTCurrency& rhs);
bool operator<=(const KTCurrency& lhs, const KTCurrency& rhs);
bool operator>=(const KTCurrency& lhs, const KTCurrency& rhs);

template <> struct std::hash<KTCurrency> {
    std::size_t operator()(const KTCurrency& currency) const noexcept;
};
