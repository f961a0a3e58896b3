#pragma once
// One client (a simulated device) of a `FakeCloudServer`, with failures tests inject: the next
// operations failing with a given error ("server busy" with a retry-after, ...) or the network
// down until it comes back. A failed operation changes nothing on the server. Thread-safe.
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/CloudDatabase.hpp"
#include "platform/cloud/FakeCloudServer.hpp"
#include "platform/cloud/RemoteNotifications.hpp"

namespace cloud {

class FakeCloudDatabase final : public CloudDatabase {
  public:
    enum class Operation { any, saveZone, modifyRecords, fetchChanges, subscriptions };

    explicit FakeCloudDatabase(std::shared_ptr<FakeCloudServer> server,
                               RemoteNotifications& pushes = RemoteNotifications::shared());
    ~FakeCloudDatabase() override;

    Outcome saveZone(const RecordZoneID& zone) override;
    Outcome modifyRecords(const std::vector<CloudRecord>& saves,
                          const std::vector<RecordID>& deletions) override;
    foundation::Result<ZoneChanges, CloudError>
    fetchChanges(const RecordZoneID& zone, const std::optional<std::string>& changeToken) override;
    Outcome saveSubscription(const CloudSubscription& subscription) override;
    Outcome deleteSubscription(const std::string& subscriptionID) override;
    [[nodiscard]] foundation::ObservationToken observeRemoteChanges(std::function<void()> callback) override;

    // The next `times` operations of that kind fail with `error`.
    void failNext(CloudError error, int times = 1, Operation operation = Operation::any);
    static CloudError serverBusy(double retryAfter);
    void setNetworkAvailable(bool available);

    // Attempts per kind (failed ones included), and the batches the server took.
    int attempts(Operation operation) const;
    std::vector<std::vector<CloudRecord>> acceptedSaves() const;

    // From the server: another client changed a zone of this client's subscription.
    void remoteChange(const CloudSubscription& subscription) const;

  private:
    std::optional<CloudError> injected(Operation operation);

    std::shared_ptr<FakeCloudServer> server_;
    RemoteNotifications& pushes_;
    foundation::ObserverList<> observers_;
    mutable std::mutex mutex_;
    struct Failure {
        CloudError error;
        Operation operation;
    };
    std::deque<Failure> failures_;
    bool networkAvailable_ = true;
    std::map<Operation, int> attempts_;
    std::vector<std::vector<CloudRecord>> accepted_;
};

} // namespace cloud
