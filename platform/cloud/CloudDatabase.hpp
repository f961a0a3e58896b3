#pragma once
// A private cloud database: record zones, records saved and deleted in batches that succeed or
// fail as a whole, the changes of a zone since a change token, and subscriptions whose changes
// arrive as remote notifications.
//
// Threads: every operation blocks until it is done and may be called from any thread (the
// synchronisation engine calls from its own); none is meant for the main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/CloudError.hpp"
#include "platform/cloud/CloudRecord.hpp"
#include "platform/cloud/CloudSubscription.hpp"
#include "platform/cloud/RecordID.hpp"
#include "platform/cloud/RecordZoneID.hpp"
#include "platform/cloud/ZoneChanges.hpp"
#include "platform/foundation/Observable.hpp"
#include "platform/foundation/Result.hpp"

namespace cloud {

class CloudDatabase {
  public:
    using Outcome = foundation::Result<foundation::Unit, CloudError>;

    virtual ~CloudDatabase() = default;

    // Makes the zone when it does not exist; an existing zone is left as it is.
    virtual Outcome saveZone(const RecordZoneID& zone) = 0;
    // Saves and deletes in one batch: every save and deletion happens, or none. A save writes the
    // fields it carries and keeps the stored record's others (the last writer of a field wins);
    // deleting a record that does not exist succeeds.
    virtual Outcome modifyRecords(const std::vector<CloudRecord>& saves,
                                  const std::vector<RecordID>& deletions) = 0;
    // The changes of `zone` since `changeToken`. Without a token, or with one the database no
    // longer knows, every record (`ZoneChanges::isComplete`).
    virtual foundation::Result<ZoneChanges, CloudError>
    fetchChanges(const RecordZoneID& zone, const std::optional<std::string>& changeToken) = 0;
    virtual Outcome saveSubscription(const CloudSubscription& subscription) = 0;
    virtual Outcome deleteSubscription(const std::string& subscriptionID) = 0;

    // Called, on a thread of the database's, when another client changed a zone this client
    // subscribed to; the caller fetches to learn what changed.
    [[nodiscard]] virtual foundation::ObservationToken
    observeRemoteChanges(std::function<void()> callback) = 0;
};

} // namespace cloud
