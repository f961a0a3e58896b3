/*
 * Gives a saved conversion access to its properties by name, driven by one table of names and
 * member pointers. Reading, writing, the property list and the conversion to and from cloud fields
 * all go through that table, so they agree on names, order and kinds. The member's type selects
 * how a value is wrapped or checked.
 */
#include "app/bookmarks/QuondelTapeItem.hpp"

#include <variant>

#include "platform/foundation/UUID.hpp"

using foundation::Date;
using foundation::PropertyValue;

namespace {

using Kind = QuondelTapeItem::PropertyKind;
using Member = std::variant<std::string QuondelTapeItem::*, double QuondelTapeItem::*,
                            Date QuondelTapeItem::*, bool QuondelTapeItem::*>;

// The one table of the persisted properties, in declaration order: name and member, the kind
// following from the member's type (the variant's alternatives are in PropertyKind's order).
struct Entry {
    std::string_view name;
    Member member;
};
// The size is set by hand: a row too many fails to compile, while a row too few leaves a last
// entry with an empty name and a null member. The size in properties() must change with it.
const std::array<Entry, 14> kEntries{{
    {"uuid", &QuondelTapeItem::uuid},
    {"title", &QuondelTapeItem::title},
    {"inputCurrency", &QuondelTapeItem::inputCurrency},
    {"outputCurrency", &QuondelTapeItem::outputCurrency},
    {"inputValue", &QuondelTapeItem::inputValue},
    {"conversionRate", &QuondelTapeItem::conversionRate},
    {"created_date", &QuondelTapeItem::created_date},
    {"modified_date", &QuondelTapeItem::modified_date},
    {"created_device", &QuondelTapeItem::created_device},
    {"created_location_lat", &QuondelTapeItem::created_location_lat},
    {"created_location_long", &QuondelTapeItem::created_location_long},
    {"currencyRounding", &QuondelTapeItem::currencyRounding},
    {"isPrivate", &QuondelTapeItem::isPrivate},
    {"isDeleted", &QuondelTapeItem::isDeleted},
}};

const Entry* find(std::string_view name) {
    for (const auto& e : kEntries)
        if (e.name == name) return &e;
    return nullptr;
}

std::optional<double> realOf(const PropertyValue& v) {
    if (v.isReal() || v.isInteger()) return v.doubleValue();
    return std::nullopt;
}

// Numbers other than 0 and 1 are refused rather than taken as true, so a field holding 2 leaves
// the flag as it was.
std::optional<bool> boolOf(const PropertyValue& v) {
    if (v.isBool()) return v.boolValue();
    if (!v.isInteger() && !v.isReal()) return std::nullopt;
    const double d = *v.doubleValue();
    if (d == 0) return false;
    if (d == 1) return true;
    return std::nullopt;
}

// A value of the member's type taken from `v`, when it fits.
std::optional<std::string> fitting(std::string QuondelTapeItem::*, const PropertyValue& v) {
    if (auto s = v.string()) return *s;
    return std::nullopt;
}
std::optional<double> fitting(double QuondelTapeItem::*, const PropertyValue& v) {
    return realOf(v);
}
std::optional<Date> fitting(Date QuondelTapeItem::*, const PropertyValue& v) {
    return v.isDate() ? v.date() : std::nullopt;
}
std::optional<bool> fitting(bool QuondelTapeItem::*, const PropertyValue& v) {
    return boolOf(v);
}

} // namespace

// The kind is the variant index cast to PropertyKind: inputValue is a double, index 1, hence real.
// Reordering either the variant's alternatives or the enum alone would mislabel properties without
// a compile error.
const std::array<QuondelTapeItem::Property, 14>& QuondelTapeItem::properties() {
    static const auto list = [] {
        std::array<Property, 14> out{};
        for (std::size_t i = 0; i < kEntries.size(); ++i)
            out[i] = {kEntries[i].name, static_cast<PropertyKind>(kEntries[i].member.index())};
        return out;
    }();
    return list;
}

QuondelTapeItem::QuondelTapeItem() : uuid(foundation::makeUUID()), created_date(Date::now()) {
    modified_date = Date::now();
}

QuondelTapeItem::QuondelTapeItem(std::string uuid, Date created, Date modified)
    : uuid(std::move(uuid)), created_date(created), modified_date(modified) {}

std::optional<PropertyValue> QuondelTapeItem::value(std::string_view name) const {
    const Entry* e = find(name);
    if (!e) return std::nullopt;
    return std::visit([this](auto member) { return PropertyValue(this->*member); }, e->member);
}

bool QuondelTapeItem::setValue(std::string_view name, const PropertyValue& value) {
    const Entry* e = find(name);
    if (!e) return false;
    // The record is touched only when the value fits, and the result tells the caller whether it
    // did.
    return std::visit(
        [this, &value](auto member) {
            auto fit = fitting(member, value);
            if (fit) this->*member = std::move(*fit);
            return fit.has_value();
        },
        e->member);
}

std::vector<std::pair<std::string, PropertyValue>> QuondelTapeItem::recordFields() const {
    std::vector<std::pair<std::string, PropertyValue>> fields;
    fields.reserve(properties().size());
    for (const auto& p : properties()) {
        // The dereference holds because the names come from the same table that value() searches.
        PropertyValue v = *value(p.name);
        // boolOf turns these numbers back into flags when the fields are read again.
        if (p.kind == Kind::boolean) v = PropertyValue(std::int64_t{*v.boolValue() ? 1 : 0});
        fields.emplace_back(std::string(p.name), std::move(v));
    }
    return fields;
}

QuondelTapeItem QuondelTapeItem::fromRecordFields(const foundation::PropertyDictionary& fields) {
    // Starts as a new record, so fields without a uuid or dates yield a fresh uuid and the current
    // time. The result of setValue is ignored on purpose: a value that does not fit counts as
    // absent.
    QuondelTapeItem item;
    for (const auto& p : properties())
        if (auto it = fields.find(p.name); it != fields.end()) item.setValue(p.name, it->second);
    return item;
}
