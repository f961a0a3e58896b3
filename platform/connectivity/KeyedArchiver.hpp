#pragma once
// Keyed archives as the phone platform's keyed archiver writes them: a binary property list with
// "$archiver", "$version", "$top" (root → UID 1) and the "$objects" table, dictionaries and
// arrays as NSDictionary / NSArray objects referring to their members by UID. Strings, numbers
// and Booleans are stored inline. Written and read with libplist.
#include <optional>
#include <vector>

#include "platform/foundation/PropertyValue.hpp"

namespace connectivity {

class KeyedArchiver {
  public:
    KeyedArchiver() = delete;
    // The archive of a value made of dictionaries, lists, strings, numbers and Booleans; none for
    // other kinds (dates, data).
    static std::optional<foundation::Data> archivedData(const foundation::PropertyValue& root);
    // The root of an archive; none when the bytes are no keyed archive of those kinds.
    static std::optional<foundation::PropertyValue> unarchive(const foundation::Data& data);
};

} // namespace connectivity
