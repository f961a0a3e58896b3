#pragma once
// One saved conversion ("bookmark"), the system's one persisted record. Its 14 properties, in
// this order, are the columns of the store and the fields of its cloud record; the
// synchronisation engine reads and writes them by name, and only these names.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Date.hpp"
#include "platform/foundation/PropertyValue.hpp"

struct QuondelTapeItem {
    enum class PropertyKind { string, real, date, boolean };
    struct Property {
        std::string_view name;
        PropertyKind kind;
    };

    static constexpr std::string_view className = "QuondelTapeItem";
    static constexpr std::string_view primaryKey() { return "uuid"; }
    // The persisted properties in declaration order.
    static const std::array<Property, 14>& properties();

    std::string uuid;
    std::string title;
    std::string inputCurrency;
    std::string outputCurrency;
    double inputValue = 0;
    // Units of outputCurrency per one unit of inputCurrency when saved.
    double conversionRate = 0;
    foundation::Date created_date;
    foundation::Date modified_date;
    std::string created_device;
    double created_location_lat = 0;  // reserved: kept, never set
    double created_location_long = 0; // reserved: kept, never set
    bool currencyRounding = false;
    bool isPrivate = false;
    // Removal only sets this; the store's queries skip such records.
    bool isDeleted = false;

    // A new record: a fresh upper-case UUID, empty texts, zeros, false flags, and created then
    // modified at the clock's current moment (read twice, in that order).
    QuondelTapeItem();
    // A record with a known identity and dates, the rest at their defaults (reading stored records).
    QuondelTapeItem(std::string uuid, foundation::Date created, foundation::Date modified);

    // By-name access for generic conversion. `value` gives the property's own kind (booleans as
    // bool); `setValue` accepts a value of the property's kind, and for booleans a number 0 or 1,
    // for reals any number; anything else, or an unknown name, leaves the record as it was.
    std::optional<foundation::PropertyValue> value(std::string_view name) const;
    bool setValue(std::string_view name, const foundation::PropertyValue& value);

    // The cloud record's fields in property order: strings, doubles and dates as they are,
    // booleans as the numbers 1 and 0.
    std::vector<std::pair<std::string, foundation::PropertyValue>> recordFields() const;
    // A record from cloud record fields: each property whose field is present with a fitting value
    // takes it; every other property keeps its default.
    static QuondelTapeItem fromRecordFields(const foundation::PropertyDictionary& fields);

    bool operator==(const QuondelTapeItem&) const = default;
};
