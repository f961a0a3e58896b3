#pragma once
// A record of a cloud database: its type, identity and fields. A save carries only the fields it
// changes; the database keeps the other fields of a stored record as they are.
#include <string>

#include "platform/cloud/RecordID.hpp"
#include "platform/foundation/PropertyValue.hpp"

namespace cloud {

struct CloudRecord {
    std::string recordType;
    RecordID recordID;
    foundation::PropertyDictionary fields;

    bool operator==(const CloudRecord&) const = default;
};

} // namespace cloud
