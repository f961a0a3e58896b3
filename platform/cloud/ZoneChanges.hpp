#pragma once
// What changed in a zone since a change token: every changed record whole (all its stored
// fields) and the identities of deleted ones. A fetch without a token lists every record and no
// deletions (`isComplete`): records the caller knows of that are neither listed nor unreadable
// are gone.
#include <string>
#include <vector>

#include "platform/cloud/CloudRecord.hpp"
#include "platform/cloud/RecordID.hpp"

namespace cloud {

struct ZoneChanges {
    std::vector<CloudRecord> changed;
    std::vector<RecordID> deleted;
    // Records that exist but cannot be read now (damaged, half-written, refused): neither changed
    // nor deleted, whatever the listing says. A record may be listed with its last good version
    // and be unreadable too.
    std::vector<RecordID> unreadable;
    // Hand it to the next fetch.
    std::string changeToken;
    // The zone's identity: a zone made anew (a new sync folder, a reset) has another one.
    std::string zoneIdentity;
    bool isComplete = false;
};

} // namespace cloud
