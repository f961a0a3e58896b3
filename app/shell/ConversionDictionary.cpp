/*
 * Turns a property dictionary into a tape item in two phases: each required entry is found and
 * checked for its kind, and only then is the item built and filled. A caller therefore gets a
 * whole record or none. Lookups go through entryOf, which points into the caller's dictionary, so
 * its result holds only while that dictionary lives unchanged.
 */
#include "app/shell/ConversionDictionary.hpp"

namespace {

const foundation::PropertyValue* entryOf(const foundation::PropertyDictionary& d, std::string_view key) {
    auto at = d.find(key);
    return at == d.end() ? nullptr : &at->second;
}

// Integers and reals; Booleans and texts are not numbers here.
std::optional<double> numberOf(const foundation::PropertyDictionary& d, std::string_view key) {
    const auto* v = entryOf(d, key);
    if (!v || !(v->isInteger() || v->isReal())) return std::nullopt;
    return v->doubleValue();
}

} // namespace

const std::string* ConversionDictionary::text(const foundation::PropertyDictionary& entries,
                                              std::string_view key) {
    const auto* v = entryOf(entries, key);
    return v ? v->string() : nullptr;
}

std::optional<QuondelTapeItem> ConversionDictionary::record(const foundation::PropertyDictionary& entries,
                                                            std::string uuid, foundation::Date now) {
    const auto* title = text(entries, "title");
    // Each lookup runs only if the one before it succeeded. A gap anywhere carries on as null or
    // nullopt, so the one test of `created` below also covers the five entries before it.
    const auto* input = title ? text(entries, "inputCurrency") : nullptr;
    const auto* output = input ? text(entries, "outputCurrency") : nullptr;
    const auto value = output ? numberOf(entries, "inputValue") : std::nullopt;
    const auto rate = value ? numberOf(entries, "conversionRate") : std::nullopt;
    const auto* created = rate ? entryOf(entries, "created_date") : nullptr;
    if (!created || !created->isDate()) return std::nullopt;
    const auto* device = text(entries, "created_device");
    if (!device) return std::nullopt;

    QuondelTapeItem item(std::move(uuid), *created->date(), now);
    item.title = *title;
    item.inputCurrency = *input;
    item.outputCurrency = *output;
    item.inputValue = *value;
    item.conversionRate = *rate;
    item.created_device = *device;
    return item;
}
