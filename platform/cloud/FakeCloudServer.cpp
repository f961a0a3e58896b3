/*
 * Keeps zones in maps under one mutex and numbers each change from a single sequence shared by all
 * zones. A change token joins the epoch, the zone's identity and the sequence at the time of the
 * fetch, so a later fetch can pick what has a higher number. The number of a deleted record is
 * kept after the record is gone, which is how deletions are found. Clients register by address and
 * must be forgotten before they are destroyed.
 */
#include "platform/cloud/FakeCloudServer.hpp"

#include <set>

#include "platform/cloud/FakeCloudDatabase.hpp"
#include "platform/foundation/UUID.hpp"

namespace cloud {

using foundation::Result;

std::optional<CloudRecord> FakeCloudServer::record(const RecordID& id) const {
    std::lock_guard guard(mutex_);
    auto zone = zones_.find(id.zoneID);
    if (zone == zones_.end()) return std::nullopt;
    auto it = zone->second.records.find(id.recordName);
    if (it == zone->second.records.end()) return std::nullopt;
    return it->second;
}

std::vector<CloudRecord> FakeCloudServer::records(const RecordZoneID& id) const {
    std::lock_guard guard(mutex_);
    std::vector<CloudRecord> out;
    if (auto zone = zones_.find(id); zone != zones_.end())
        for (const auto& [name, record] : zone->second.records)
            out.push_back(record);
    return out;
}

void FakeCloudServer::deleteZone(const RecordZoneID& zone) {
    std::lock_guard guard(mutex_);
    // The change history goes too. A zone saved again under this name gets a new identity, so
    // tokens of the old one no longer match.
    zones_.erase(zone);
}

void FakeCloudServer::expireChangeTokens() {
    std::lock_guard guard(mutex_);
    // Tokens begin with the epoch, so older ones stop matching and the next fetch with one returns
    // the zone in full.
    epoch_ = foundation::makeUUID();
}

FakeCloudServer::Outcome FakeCloudServer::saveZone(const RecordZoneID& id) {
    std::lock_guard guard(mutex_);
    Zone& zone = zones_[id];
    // Saving an existing zone keeps its identity and records, and with them the tokens clients
    // hold.
    if (zone.identity.empty()) zone.identity = foundation::makeUUID();
    return Outcome::success({});
}

FakeCloudServer::Outcome FakeCloudServer::modify(const FakeCloudDatabase* client,
                                                 const std::vector<CloudRecord>& saves,
                                                 const std::vector<RecordID>& deletions) {
    // Zones and records are checked before the first change, so a refused batch leaves nothing
    // half applied. Saves go before deletions: a record named in both ends up deleted.
    std::lock_guard guard(mutex_);
    std::set<RecordZoneID> touched;
    for (const auto& r : saves)
        touched.insert(r.recordID.zoneID);
    for (const auto& id : deletions)
        touched.insert(id.zoneID);
    for (const auto& id : touched)
        if (!zones_.contains(id))
            return Outcome::failure({CloudError::Code::zoneNotFound, "no zone " + id.zoneName, std::nullopt});
    for (const auto& r : saves)
        if (r.recordType.empty() || r.recordID.recordName.empty())
            return Outcome::failure({CloudError::Code::invalidArguments, "invalid record", std::nullopt});

    for (const auto& r : saves) {
        Zone& zone = zones_[r.recordID.zoneID];
        // Inserts a new record whole; a stored one is merged field by field. Stored a=1, b=2 and a
        // save of b=3 give a=1, b=3.
        auto [it, added] = zone.records.try_emplace(r.recordID.recordName, r);
        if (!added) {
            it->second.recordType = r.recordType;
            for (const auto& [key, value] : r.fields)
                it->second.fields.insert_or_assign(key, value);
        }
        zone.changedAt[r.recordID.recordName] = ++sequence_;
    }
    for (const auto& id : deletions) {
        Zone& zone = zones_[id.zoneID];
        // Deleting a record that is not there takes no number, so other clients are not told of a
        // deletion.
        if (zone.records.erase(id.recordName) > 0) zone.changedAt[id.recordName] = ++sequence_;
    }
    // Delivered under the lock, so a client being destroyed is not reached half-gone.
    for (const auto& s : subscribers_)
        if (s.client != client && touched.contains(s.subscription.zoneID))
            s.client->remoteChange(s.subscription);
    return Outcome::success({});
}

Result<ZoneChanges, CloudError> FakeCloudServer::fetch(const RecordZoneID& id,
                                                       const std::optional<std::string>& token) {
    using R = Result<ZoneChanges, CloudError>;
    std::lock_guard guard(mutex_);
    auto found = zones_.find(id);
    if (found == zones_.end())
        return R::failure({CloudError::Code::zoneNotFound, "no zone " + id.zoneName, std::nullopt});
    const Zone& zone = found->second;
    const std::string prefix = epoch_ + "/" + zone.identity + "/";
    std::optional<std::uint64_t> since;
    // A token ending in 7 skips what was numbered up to 7 and returns 8 onwards. Without a token,
    // or with one of another epoch or zone identity, the fetch is complete.
    if (token && token->starts_with(prefix)) since = std::stoull(token->substr(prefix.size()));
    ZoneChanges changes;
    changes.isComplete = !since;
    for (const auto& [name, at] : zone.changedAt) {
        if (since && at <= *since) continue;
        // A number without a record marks a deletion. A complete fetch leaves it out, since its
        // list of existing records already says what is gone.
        if (auto r = zone.records.find(name); r != zone.records.end())
            changes.changed.push_back(r->second);
        else if (since)
            changes.deleted.push_back(RecordID{name, id});
    }
    changes.changeToken = prefix + std::to_string(sequence_);
    changes.zoneIdentity = zone.identity;
    return R::success(std::move(changes));
}

void FakeCloudServer::subscribe(const FakeCloudDatabase* client, const CloudSubscription& subscription) {
    std::lock_guard guard(mutex_);
    // Subscribing again with the same identifier replaces the client's earlier entry, so one
    // change does not reach it twice through that identifier.
    std::erase_if(subscribers_, [&](const Subscriber& s) {
        return s.client == client && s.subscription.subscriptionID == subscription.subscriptionID;
    });
    subscribers_.push_back({client, subscription});
}

void FakeCloudServer::unsubscribe(const FakeCloudDatabase* client, const std::string& subscriptionID) {
    std::lock_guard guard(mutex_);
    std::erase_if(subscribers_, [&](const Subscriber& s) {
        return s.client == client && s.subscription.subscriptionID == subscriptionID;
    });
}

void FakeCloudServer::forget(const FakeCloudDatabase* client) {
    std::lock_guard guard(mutex_);
    std::erase_if(subscribers_, [&](const Subscriber& s) { return s.client == client; });
}

} // namespace cloud
