#pragma once
// A subscription to the changes of one zone: changes made by other clients then arrive as remote
// notifications carrying the subscription's identifier.
#include <string>

#include "platform/cloud/RecordZoneID.hpp"

namespace cloud {

struct CloudSubscription {
    std::string subscriptionID;
    RecordZoneID zoneID;

    bool operator==(const CloudSubscription&) const = default;
};

} // namespace cloud
