#pragma once
// A record's identity: its name within its zone.
#include <string>

#include "platform/cloud/RecordZoneID.hpp"

namespace cloud {

struct RecordID {
    std::string recordName;
    RecordZoneID zoneID;

    auto operator<=>(const RecordID&) const = default;
};

} // namespace cloud
