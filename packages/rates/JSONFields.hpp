#pragma once
// Strict readers of required JSON members for the package's records: a missing key or a value of
// another type is a decoding error naming the key.
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "packages/rates/DecodingError.hpp"

namespace rates_json {

inline std::optional<DecodingError> missingOrWrong(const nlohmann::json& object, const char* key,
                                                   const char* type,
                                                   bool (nlohmann::json::*check)() const noexcept) {
    if (!object.is_object()) {
        return DecodingError{std::string("Expected an object holding key \"") + key + "\""};
    }
    const auto it = object.find(key);
    if (it == object.end()) {
        return DecodingError{std::string("No value associated with key \"") + key + "\""};
    }
    if (!((*it).*check)()) {
        return DecodingError{std::string("Expected ") + type + " for key \"" + key + "\""};
    }
    return std::nullopt;
}

inline std::optional<DecodingError> readString(const nlohmann::json& object, const char* key,
                                               std::string& out) {
    if (auto error = missingOrWrong(object, key, "a string", &nlohmann::json::is_string)) {
        return error;
    }
    out = object.at(key).get<std::string>();
    return std::nullopt;
}

inline std::optional<DecodingError> readBool(const nlohmann::json& object, const char* key, bool& out) {
    if (auto error = missingOrWrong(object, key, "a boolean", &nlohmann::json::is_boolean)) {
        return error;
    }
    out = object.at(key).get<bool>();
    return std::nullopt;
}

inline std::optional<DecodingError> readStringList(const nlohmann::json& object, const char* key,
                                                   std::vector<std::string>& out) {
    if (auto error = missingOrWrong(object, key, "an array", &nlohmann::json::is_array)) {
        return error;
    }
    std::vector<std::string> list;
    for (const auto& element : object.at(key)) {
        if (!element.is_string()) {
            return DecodingError{std::string("Expected an array of strings for key \"") + key + "\""};
        }
        list.push_back(element.get<std::string>());
    }
    out = std::move(list);
    return std::nullopt;
}

// A number for a JSON form. JSON has no infinity or NaN (a writer would put null, which no reader
// takes back), so such a value fails the encoding instead of spoiling a cache file. `key()` names
// the value in the error.
template <class KeyName> double finiteNumber(double value, const KeyName& key) {
    if (std::isfinite(value)) {
        return value;
    }
    const char* name = std::isnan(value) ? "NaN" : (value > 0 ? "infinity" : "-infinity");
    throw std::invalid_argument(std::string("Unable to encode ") + name + " directly in JSON (key \"" +
                                std::string(key()) + "\").");
}

inline void hashCombine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <class T> void hashCombineValue(std::size_t& seed, const T& value) {
    hashCombine(seed, std::hash<T>{}(value));
}

inline void hashCombineList(std::size_t& seed, const std::vector<std::string>& list) {
    hashCombine(seed, list.size());
    for (const auto& element : list) {
        hashCombineValue(seed, element);
    }
}

} // namespace rates_json
