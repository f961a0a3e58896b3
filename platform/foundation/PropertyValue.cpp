/*
 * Turns property values into JSON text and back, and reads them loosely as bool, integer or
 * double. Each value becomes an object with a single key that tags its kind, so the integer 3 is
 * written as {"i":3} and the real 3 as {"r":3.0}. serialize() goes through toJson() and parse()
 * through fromJson(), so the tags and value forms in those two must match. The loose conversions
 * share parseNumber() for text.
 */
#include "platform/foundation/PropertyValue.hpp"

#include "platform/foundation/Base64.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace foundation {
namespace {

using json = nlohmann::json;

json toJson(const PropertyValue& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                return json{{"b", v}};
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return json{{"i", v}};
            else if constexpr (std::is_same_v<T, double>) {
                // JSON has no infinities or NaN; keep them as text.
                if (std::isfinite(v)) return json{{"r", v}};
                // NaN is tested first because it compares false with 0 and would otherwise come
                // out as "-inf".
                return json{{"r", std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf")}};
            } else if constexpr (std::is_same_v<T, std::string>)
                return json{{"s", v}};
            else if constexpr (std::is_same_v<T, Data>)
                return json{{"d", base64Encode(v)}};
            else if constexpr (std::is_same_v<T, Date>)
                return json{{"t", v.timeIntervalSinceReferenceDate}};
            else if constexpr (std::is_same_v<T, PropertyList>) {
                // Starts as an array so that an empty list is written as [] and not as null, which
                // fromJson() refuses.
                json a = json::array();
                for (const auto& e : v)
                    a.push_back(toJson(e));
                return json{{"a", std::move(a)}};
            } else {
                // This branch takes the one kind not named above, the dictionary. Starting from an
                // object keeps an empty one as {} instead of null.
                json m = json::object();
                for (const auto& [k, e] : v)
                    m[k] = toJson(e);
                return json{{"m", std::move(m)}};
            }
        },
        value.storage);
}

// Reads one tagged value and calls itself for nested ones. A single bad element fails the whole
// value, so the caller never gets a list or dictionary with parts left out.
std::optional<PropertyValue> fromJson(const json& j, int depth = 0) {
    // The outermost value has depth 0, so nesting is followed down to depth 64 and refused at 65,
    // which bounds the recursion. An object with no key or with two has no single tag and is
    // refused too.
    if (depth > 64 || !j.is_object() || j.size() != 1) return std::nullopt;
    const auto it = j.begin();
    const std::string& tag = it.key();
    const json& v = it.value();
    if (tag == "b" && v.is_boolean()) return PropertyValue(v.get<bool>());
    // The number must be written as an integer: {"i":3.0} is refused, while the real tag below
    // accepts {"r":3} and gives 3.0.
    if (tag == "i" && v.is_number_integer()) return PropertyValue(v.get<std::int64_t>());
    if (tag == "r") {
        if (v.is_number()) return PropertyValue(v.get<double>());
        if (v == "nan") return PropertyValue(std::numeric_limits<double>::quiet_NaN());
        if (v == "inf") return PropertyValue(std::numeric_limits<double>::infinity());
        if (v == "-inf") return PropertyValue(-std::numeric_limits<double>::infinity());
        return std::nullopt;
    }
    if (tag == "s" && v.is_string()) return PropertyValue(v.get<std::string>());
    if (tag == "d" && v.is_string()) {
        auto data = base64Decode(v.get_ref<const std::string&>());
        if (!data) return std::nullopt;
        return PropertyValue(std::move(*data));
    }
    if (tag == "t" && v.is_number()) return PropertyValue(Date{v.get<double>()});
    if (tag == "a" && v.is_array()) {
        PropertyList list;
        for (const auto& e : v) {
            auto p = fromJson(e, depth + 1);
            if (!p) return std::nullopt;
            list.push_back(std::move(*p));
        }
        return PropertyValue(std::move(list));
    }
    if (tag == "m" && v.is_object()) {
        PropertyDictionary dict;
        for (const auto& [k, e] : v.items()) {
            auto p = fromJson(e, depth + 1);
            if (!p) return std::nullopt;
            dict.emplace(k, std::move(*p));
        }
        return PropertyValue(std::move(dict));
    }
    return std::nullopt;
}

// Reads a whole text as a number, ignoring blanks around it: " +12 " gives 12, while "12px" and an
// empty text give none. from_chars does not depend on the locale, so the decimal sign is a point.
std::optional<double> parseNumber(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\n");
    if (b == std::string::npos) return std::nullopt;
    std::size_t e = s.find_last_not_of(" \t\n");
    std::string_view t(s.data() + b, e - b + 1);
    // from_chars does not accept a leading plus sign.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double d = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), d);
    // The first test catches text that is no number or is out of range, such as "1e999"; the
    // second catches characters left over after the number.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    return d;
}

} // namespace

PropertyValue::PropertyValue(const std::vector<std::string>& strings) {
    PropertyList list;
    list.reserve(strings.size());
    for (const auto& s : strings)
        list.emplace_back(s);
    storage = std::move(list);
}

std::optional<Date> PropertyValue::date() const {
    if (auto d = std::get_if<Date>(&storage)) return *d;
    return std::nullopt;
}

// An empty list gives an empty vector, not none, so callers can tell it from a value of another
// kind.
std::optional<std::vector<std::string>> PropertyValue::stringList() const {
    auto l = list();
    if (!l) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(l->size());
    for (const auto& e : *l) {
        auto s = e.string();
        if (!s) return std::nullopt;
        out.push_back(*s);
    }
    return out;
}

// Text is first compared with the listed spellings, then read as a number: "0" gives false, "2"
// gives true and "maybe" gives none. Other capitalisations, such as "Yes", are not recognised.
std::optional<bool> PropertyValue::boolValue() const {
    if (auto b = std::get_if<bool>(&storage)) return *b;
    if (auto i = std::get_if<std::int64_t>(&storage)) return *i != 0;
    if (auto r = std::get_if<double>(&storage)) return *r != 0;
    if (auto s = string()) {
        if (*s == "YES" || *s == "yes" || *s == "true" || *s == "TRUE") return true;
        if (*s == "NO" || *s == "no" || *s == "false" || *s == "FALSE") return false;
        if (auto d = parseNumber(*s)) return *d != 0;
    }
    return std::nullopt;
}

std::optional<std::int64_t> PropertyValue::integerValue() const {
    if (auto b = std::get_if<bool>(&storage)) return *b ? 1 : 0;
    if (auto i = std::get_if<std::int64_t>(&storage)) return *i;
    auto toInt = [](double d) -> std::optional<std::int64_t> {
        if (!std::isfinite(d)) return std::nullopt;
        // Casting a double outside the int64 range, which ends near 9.22e18, is undefined, so
        // values from 9.2e18 up become the maximum and those from -9.2e18 down the minimum.
        // Between them the cast drops the fraction: 3.9 gives 3 and -3.9 gives -3.
        if (d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
        if (d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(d);
    };
    if (auto r = std::get_if<double>(&storage)) return toInt(*r);
    if (auto s = string()) {
        if (auto b = boolValue(); b && (*s == "YES" || *s == "true")) return 1;
        if (auto d = parseNumber(*s)) return toInt(*d);
    }
    return std::nullopt;
}

std::optional<double> PropertyValue::doubleValue() const {
    if (auto b = std::get_if<bool>(&storage)) return *b ? 1.0 : 0.0;
    if (auto i = std::get_if<std::int64_t>(&storage)) return static_cast<double>(*i);
    if (auto r = std::get_if<double>(&storage)) return *r;
    if (auto s = string()) return parseNumber(*s);
    return std::nullopt;
}

std::string PropertyValue::serialize() const {
    return toJson(*this).dump();
}

std::optional<PropertyValue> PropertyValue::parse(std::string_view text) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    auto j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return fromJson(j);
}

std::string serializeDictionary(const PropertyDictionary& dictionary) {
    return PropertyValue(dictionary).serialize();
}

std::optional<PropertyDictionary> parseDictionary(std::string_view text) {
    auto v = PropertyValue::parse(text);
    // Well-formed text of another kind, such as {"i":3}, also gives none.
    if (!v || !v->dictionary()) return std::nullopt;
    return *v->dictionary();
}

} // namespace foundation
