/*
 * Converts regions to and from JSON, orders them and hashes them. Reading is strict, so whatever
 * toJSON writes is accepted by fromJSON, while a partial object is refused whole. Ordering looks
 * at the code alone, but hashing covers all five fields to agree with equality.
 */
#include "app/pickers/KTRegion.hpp"

#include <nlohmann/json.hpp>

// The match is exact and case-sensitive, so "Code" gives none.
std::optional<KTRegion::CodingKeys> KTRegion::codingKey(std::string_view key) {
    if (key == "code") return CodingKeys::code;
    if (key == "name") return CodingKeys::name;
    if (key == "currency") return CodingKeys::currency;
    if (key == "localeIdentifier") return CodingKeys::localeIdentifier;
    if (key == "imageName") return CodingKeys::imageName;
    return std::nullopt;
}

nlohmann::json KTRegion::toJSON() const {
    return nlohmann::json{{"code", code},
                          {"name", name},
                          {"currency", currency},
                          {"localeIdentifier", localeIdentifier},
                          {"imageName", imageName}};
}

// Fills a local region field by field and hands it out only when all five were found, so a caller
// never sees a half-read one. Extra keys are ignored and empty strings are accepted.
std::optional<KTRegion> KTRegion::fromJSON(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    KTRegion region;
    for (auto [key, field] :
         {std::pair{"code", &region.code}, std::pair{"name", &region.name},
          std::pair{"currency", &region.currency}, std::pair{"localeIdentifier", &region.localeIdentifier},
          std::pair{"imageName", &region.imageName}}) {
        auto it = json.find(key);
        if (it == json.end() || !it->is_string()) return std::nullopt;
        *field = it->get<std::string>();
    }
    return region;
}

// Two regions with code "US" but different names are unequal, yet neither is less than the other,
// so a std::set ordered by this would keep just one of them.
bool operator<(const KTRegion& lhs, const KTRegion& rhs) {
    return lhs.code < rhs.code;
}
bool operator>(const KTRegion& lhs, const KTRegion& rhs) {
    return lhs.code > rhs.code;
}
bool operator<=(const KTRegion& lhs, const KTRegion& rhs) {
    return lhs.code <= rhs.code;
}
bool operator>=(const KTRegion& lhs, const KTRegion& rhs) {
    return lhs.code >= rhs.code;
}

// Mixes in the running seed at each step, so the order of the fields matters and two equal strings
// do not simply cancel out as they would under plain XOR.
std::size_t std::hash<KTRegion>::operator()(const KTRegion& region) const noexcept {
    std::size_t seed = 0;
    for (const auto* field :
         {&region.code, &region.name, &region.currency, &region.localeIdentifier, &region.imageName})
        seed ^= std::hash<std::string>{}(*field) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}
