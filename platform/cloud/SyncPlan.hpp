#pragma once
// What one synchronisation pass of a type does, worked out from the local rows, the shadow (the
// fields as the cloud last had them) and the cloud's changes; no input or output of its own.
//
// Out: a live row's fields that differ from the shadow are saved (all of them for a row the cloud
// has never had); a marked row the cloud has is deleted there, one it never had is purged at once.
// In: a changed cloud record's field is written where it differs from the row and the row holds
// no unsent change of it; a deleted cloud record removes its row outright; a complete listing
// also deletes what the shadow has and the listing lacks. A record that cannot be read, comes
// with another type or whose fields the type cannot read (SyncedType::isReadable) is unknown: its
// row and shadow stay as they are, whatever the listing says.
#include <string>
#include <vector>

#include "platform/cloud/CloudRecord.hpp"
#include "platform/cloud/RecordID.hpp"
#include "platform/cloud/SyncState.hpp"
#include "platform/cloud/SyncedType.hpp"
#include "platform/cloud/ZoneChanges.hpp"

namespace cloud {

struct SyncPlan {
    // Out.
    std::vector<CloudRecord> saves;
    std::vector<RecordID> deletions;
    std::vector<std::string> purges;
    // In.
    std::vector<SyncedType::RemoteWrite> writes;
    std::vector<std::string> removals;
    // Cloud records that cannot be read, are of another type or make no row: left as they are.
    std::vector<std::string> unknown;
    // The bookkeeping once the plan has been carried out.
    SyncState::Change shadowChange;

    static SyncPlan push(const std::vector<SyncedType::LocalRecord>& local, const SyncState::Shadow& shadow,
                         const std::string& recordType, const RecordZoneID& zone);
    static SyncPlan fetch(const ZoneChanges& changes, const std::vector<SyncedType::LocalRecord>& local,
                          const SyncState::Shadow& shadow, const SyncedType& type);
};

} // namespace cloud
