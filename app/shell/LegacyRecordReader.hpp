#pragma once
// Reads the saved conversions of the app's earlier version: the six-string "Bookmark" entries of
// the app-group suite and the conversion dictionaries of "tapeItem" in the standard store. Values
// are read strictly: a text that is not wholly a number or a day in the old form is refused rather
// than guessed at.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/bookmarks/QuondelTapeItem.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/PropertyValue.hpp"

class LegacyRecordReader {
  public:
    // A decimal number in the locale-independent notation: the whole text, "." as the decimal
    // separator, no grouping, no blanks, no exponent.
    static std::optional<double> decimal(std::string_view text);
    // A day "dd MMM yyyy" in English (en_US) at midnight GMT, read without leniency.
    static std::optional<foundation::Date> day(const std::string& text);

    // The record of the old bookmark at `position` of its list, or none when it is malformed. Its
    // uuid is derived from the position and content, so reading the same list again gives the
    // same records.
    static std::optional<QuondelTapeItem> bookmark(const foundation::PropertyValue& entry,
                                                   std::size_t position, foundation::Date now);
    // The record of one old tape-item dictionary (keeping its uuid), or none when a key is
    // missing or holds a value of another kind.
    static std::optional<QuondelTapeItem> tapeItem(const foundation::PropertyValue& entry,
                                                   foundation::Date now);
};
