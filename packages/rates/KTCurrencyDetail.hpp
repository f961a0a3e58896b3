/*
 * Holds a currency's detail as a tree of plain values, with KTCurrencyDetail at the root and the
 * other structs as its branches. decode takes raw bytes and encode gives them back, while toJSON
 * and fromJSON do the same for one level of the tree. Reading reports a failure through Result
 * instead of handing out a half-filled value. Equality and hashing cover whole values, so a detail
 * can serve as a key in unordered containers.
 */
#pragma once
// The longer description of one currency, carried as one JSON resource per currency: its signs,
// countries, sub-units and the bank notes and coins in circulation. Every key is required.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "packages/rates/DecodingError.hpp"
#include "platform/foundation/Result.hpp"

struct KTCurrencySymbols {
    std::string pref;
    std::string official;
    std::vector<std::string> variation;

    // Just the forward declarations of the JSON library are included here, so a file that calls
    // toJSON must include the full nlohmann/json.hpp itself.
    nlohmann::json toJSON() const;
    static foundation::Result<KTCurrencySymbols, DecodingError> fromJSON(const nlohmann::json& json);
    // Compares member by member, and the vector element by element, so the same variations in
    // another order are unequal.
    bool operator==(const KTCurrencySymbols&) const = default;
};

struct KTCurrencySubUnit {
    std::string name;
    std::string symbol;
    std::string unit;

    nlohmann::json toJSON() const;
    static foundation::Result<KTCurrencySubUnit, DecodingError> fromJSON(const nlohmann::json& json);
    bool operator==(const KTCurrencySubUnit&) const = default;
};

struct KTCurrencyVariation {
    std::vector<std::string> frequent;
    std::vector<std::string> rare;

    nlohmann::json toJSON() const;
    static foundation::Result<KTCurrencyVariation, DecodingError> fromJSON(const nlohmann::json& json);
    bool operator==(const KTCurrencyVariation&) const = default;
};

struct KTCurrencyDetail {
    std::string name;
    KTCurrencySymbols symbols;
    // Region codes of the countries that use the currency, in stored order.
    std::vector<std::string> countries;
    std::vector<KTCurrencySubUnit> subunit;
    KTCurrencyVariation banknotes;
    KTCurrencyVariation coins;
    // Needs its own default, since a bool left uninitialised in a default-made detail would have
    // no determinate value.
    bool crypto = false;

    nlohmann::json toJSON() const;
    std::string encode() const;
    static foundation::Result<KTCurrencyDetail, DecodingError> fromJSON(const nlohmann::json& json);
    static foundation::Result<KTCurrencyDetail, DecodingError> decode(std::string_view bytes);
    bool operator==(const KTCurrencyDetail&) const = default;
};

// Values equal under the defaulted == must hash alike, or unordered containers lose them.
template <> struct std::hash<KTCurrencySymbols> {
    std::size_t operator()(const KTCurrencySymbols& value) const noexcept;
};
template <> struct std::hash<KTCurrencySubUnit> {
    std::size_t operator()(const KTCurrencySubUnit& value) const noexcept;
};
template <> struct std::hash<KTCurrencyVariation> {
    std::size_t operator()(const KTCurrencyVariation& value) const noexcept;
};
template <> struct std::hash<KTCurrencyDetail> {
    std::size_t operator()(const KTCurrencyDetail& value) const noexcept;
};
