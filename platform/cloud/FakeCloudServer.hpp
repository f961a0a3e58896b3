#pragma once
// A cloud database service in memory for tests: zones of records shared by every client made on
// it (`FakeCloudDatabase`, one per simulated device). A change by one client notifies the other
// clients whose subscriptions cover the zone, on the changing client's thread. Thread-safe.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/CloudDatabase.hpp"

namespace cloud {

class FakeCloudDatabase;

class FakeCloudServer : public std::enable_shared_from_this<FakeCloudServer> {
  public:
    using Outcome = CloudDatabase::Outcome;

    // What tests read back.
    std::optional<CloudRecord> record(const RecordID& id) const;
    std::vector<CloudRecord> records(const RecordZoneID& zone) const;
    // Drops a zone and everything in it, as a reset of the account would.
    void deleteZone(const RecordZoneID& zone);
    // Forgets every change token handed out so far.
    void expireChangeTokens();

  private:
    friend class FakeCloudDatabase;
    struct Zone {
        std::string identity;
        std::map<std::string, CloudRecord> records;
        std::map<std::string, std::uint64_t> changedAt; // record name → sequence of its last change
    };
    struct Subscriber {
        const FakeCloudDatabase* client;
        CloudSubscription subscription;
    };

    Outcome saveZone(const RecordZoneID& zone);
    Outcome modify(const FakeCloudDatabase* client, const std::vector<CloudRecord>& saves,
                   const std::vector<RecordID>& deletions);
    foundation::Result<ZoneChanges, CloudError> fetch(const RecordZoneID& zone,
                                                      const std::optional<std::string>& token);
    void subscribe(const FakeCloudDatabase* client, const CloudSubscription& subscription);
    void unsubscribe(const FakeCloudDatabase* client, const std::string& subscriptionID);
    void forget(const FakeCloudDatabase* client);

    mutable std::mutex mutex_;
    std::map<RecordZoneID, Zone> zones_;
    std::uint64_t sequence_ = 0;
    std::string epoch_ = "0";
    std::vector<Subscriber> subscribers_;
};

} // namespace cloud
