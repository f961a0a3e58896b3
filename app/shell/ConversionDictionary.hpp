#pragma once
// A saved conversion sent as a typed dictionary (old tape items, the watch's bookmarks): the
// strings "title", "inputCurrency", "outputCurrency", "created_device", the numbers "inputValue"
// and "conversionRate" and the date "created_date". A missing entry or one of another kind makes
// no record; other keys are ignored.
#include <optional>
#include <string>

#include "app/bookmarks/QuondelTapeItem.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/PropertyValue.hpp"

class ConversionDictionary {
  public:
    ConversionDictionary() = delete;
    // The record with identity `uuid`, modified `now`, the rest at their defaults.
    static std::optional<QuondelTapeItem> record(const foundation::PropertyDictionary& entries,
                                                 std::string uuid, foundation::Date now);
    // A string entry; none when missing or of another kind.
    static const std::string* text(const foundation::PropertyDictionary& entries, std::string_view key);
};
