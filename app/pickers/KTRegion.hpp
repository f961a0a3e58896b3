#pragma once
// A region the user can pick for how amounts are written: its code, its name in the display
// language, its currency, the locale identifier handed to the opener, and the code in lower case.
// Ordered by code alone; equal when every field is equal.
#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

struct KTRegion {
    std::string code;
    std::string name;
    std::string currency;
    std::string localeIdentifier;
    std::string imageName;

    // The coding keys, in field order.
    enum class CodingKeys { code, name, currency, localeIdentifier, imageName };
    static std::optional<CodingKeys> codingKey(std::string_view key);

    // Every field as a string under its key.
    nlohmann::json toJSON() const;
    // Needs every key with a string value; none otherwise.
    static std::optional<KTRegion> fromJSON(const nlohmann::json& json);

    bool operator==(const KTRegion&) const = default;
};

bool operator<(const KTRegion& lhs, const KTRegion& rhs);
bool operator>(const KTRegion& lhs, const KTRegion& rhs);
bool operator<=(const KTRegion& lhs, const KTRegion& rhs);
bool operator>=(const KTRegion& lhs, const KTRegion& rhs);

template <> struct std::hash<KTRegion> { std::size_t operator()(const KTRegion& region) const noexcept; };
