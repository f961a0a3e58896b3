#pragma once
// Property-list values: what the defaults suites, the cloud key-value store and notification
// user info hold. Stored in a tagged JSON form that keeps every kind apart (an integer stays an
// integer, data stays data, a date stays a date).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/foundation/Date.hpp"

namespace foundation {

struct PropertyValue;
using PropertyList = std::vector<PropertyValue>;
using PropertyDictionary = std::map<std::string, PropertyValue, std::less<>>;
using Data = std::vector<std::uint8_t>;

struct PropertyValue {
    using Storage =
        std::variant<bool, std::int64_t, double, std::string, Data, Date, PropertyList, PropertyDictionary>;
    Storage storage;

    PropertyValue() : storage(false) {}
    PropertyValue(bool v) : storage(v) {}
    PropertyValue(int v) : storage(static_cast<std::int64_t>(v)) {}
    PropertyValue(std::int64_t v) : storage(v) {}
    PropertyValue(double v) : storage(v) {}
    PropertyValue(std::string v) : storage(std::move(v)) {}
    PropertyValue(std::string_view v) : storage(std::string(v)) {}
    PropertyValue(const char* v) : storage(std::string(v)) {}
    PropertyValue(Data v) : storage(std::move(v)) {}
    PropertyValue(Date v) : storage(v) {}
    PropertyValue(PropertyList v) : storage(std::move(v)) {}
    PropertyValue(PropertyDictionary v) : storage(std::move(v)) {}
    PropertyValue(const std::vector<std::string>& strings);

    bool isBool() const { return std::holds_alternative<bool>(storage); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(storage); }
    bool isReal() const { return std::holds_alternative<double>(storage); }
    bool isNumber() const { return isBool() || isInteger() || isReal(); }
    bool isString() const { return std::holds_alternative<std::string>(storage); }
    bool isData() const { return std::holds_alternative<Data>(storage); }
    bool isDate() const { return std::holds_alternative<Date>(storage); }
    bool isList() const { return std::holds_alternative<PropertyList>(storage); }
    bool isDictionary() const { return std::holds_alternative<PropertyDictionary>(storage); }

    // Exact kinds only.
    const std::string* string() const { return std::get_if<std::string>(&storage); }
    const Data* data() const { return std::get_if<Data>(&storage); }
    std::optional<Date> date() const;
    const PropertyList* list() const { return std::get_if<PropertyList>(&storage); }
    const PropertyDictionary* dictionary() const { return std::get_if<PropertyDictionary>(&storage); }
    // A list whose every element is a string; none otherwise.
    std::optional<std::vector<std::string>> stringList() const;

    // The stores' conversions: numbers convert among themselves, numeric strings (and "YES",
    // "true"...) convert to numbers; anything else gives none.
    std::optional<bool> boolValue() const;
    std::optional<std::int64_t> integerValue() const;
    std::optional<double> doubleValue() const;

    bool operator==(const PropertyValue& other) const { return storage == other.storage; }

    // Tagged JSON text; parse() gives none for text that is not such a value.
    std::string serialize() const;
    static std::optional<PropertyValue> parse(std::string_view text);
};

std::string serializeDictionary(const PropertyDictionary& dictionary);
std::optional<PropertyDictionary> parseDictionary(std::string_view text);

} // namespace foundation
