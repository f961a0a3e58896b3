#pragma once
// A record zone of a cloud database: its name and its owner.
#include <string>

namespace cloud {

struct RecordZoneID {
    // The owner of zones the current user made.
    static constexpr const char* defaultOwnerName = "__defaultOwner__";

    std::string zoneName;
    std::string ownerName = defaultOwnerName;

    auto operator<=>(const RecordZoneID&) const = default;
};

} // namespace cloud
