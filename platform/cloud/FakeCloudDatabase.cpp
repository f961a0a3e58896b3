/*
 * Puts a layer of injected failures and counters in front of a shared in-memory server. The zone,
 * record, fetch and subscription operations first pass through injected(), which counts the
 * attempt and may end it before the server is reached. The server calls back through
 * remoteChange() when another client's change touches a subscribed zone. The mutex here guards the
 * test state alone and is not held during server calls.
 */
#include "platform/cloud/FakeCloudDatabase.hpp"

#include "platform/cloud/CloudNotification.hpp"

namespace cloud {

using foundation::Result;

FakeCloudDatabase::FakeCloudDatabase(std::shared_ptr<FakeCloudServer> server, RemoteNotifications& pushes)
    : server_(std::move(server)), pushes_(pushes) {}

FakeCloudDatabase::~FakeCloudDatabase() {
    // Takes the server's lock, which a delivery also holds, so this waits for one under way and
    // none can start afterwards.
    server_->forget(this);
}

void FakeCloudDatabase::failNext(CloudError error, int times, Operation operation) {
    std::lock_guard guard(mutex_);
    for (int i = 0; i < times; ++i)
        failures_.push_back({error, operation});
}

CloudError FakeCloudDatabase::serverBusy(double retryAfter) {
    return CloudError{CloudError::Code::serverBusy, "server busy", retryAfter};
}

void FakeCloudDatabase::setNetworkAvailable(bool available) {
    std::lock_guard guard(mutex_);
    networkAvailable_ = available;
}

int FakeCloudDatabase::attempts(Operation operation) const {
    std::lock_guard guard(mutex_);
    auto it = attempts_.find(operation);
    return it == attempts_.end() ? 0 : it->second;
}

std::vector<std::vector<CloudRecord>> FakeCloudDatabase::acceptedSaves() const {
    std::lock_guard guard(mutex_);
    return accepted_;
}

// A network that is down wins over queued failures and uses none up. With two busy errors queued,
// three calls while it is down all report the network; once it is back, the next two report busy.
std::optional<CloudError> FakeCloudDatabase::injected(Operation operation) {
    std::lock_guard guard(mutex_);
    ++attempts_[operation];
    if (!networkAvailable_)
        return CloudError{CloudError::Code::networkUnavailable, "network down", std::nullopt};
    for (auto it = failures_.begin(); it != failures_.end(); ++it) {
        // The oldest failure that fits is taken, so one queued for another kind stays in place for
        // its own operation.
        if (it->operation != Operation::any && it->operation != operation) continue;
        CloudError error = it->error;
        failures_.erase(it);
        return error;
    }
    return std::nullopt;
}

CloudDatabase::Outcome FakeCloudDatabase::saveZone(const RecordZoneID& zone) {
    if (auto error = injected(Operation::saveZone)) return Outcome::failure(*error);
    return server_->saveZone(zone);
}

CloudDatabase::Outcome FakeCloudDatabase::modifyRecords(const std::vector<CloudRecord>& saves,
                                                        const std::vector<RecordID>& deletions) {
    if (auto error = injected(Operation::modifyRecords)) return Outcome::failure(*error);
    auto outcome = server_->modify(this, saves, deletions);
    if (outcome) {
        // Saves alone are recorded: a batch of deletions adds an empty list.
        std::lock_guard guard(mutex_);
        accepted_.push_back(saves);
    }
    return outcome;
}

Result<ZoneChanges, CloudError>
FakeCloudDatabase::fetchChanges(const RecordZoneID& zone, const std::optional<std::string>& changeToken) {
    if (auto error = injected(Operation::fetchChanges))
        return Result<ZoneChanges, CloudError>::failure(*error);
    return server_->fetch(zone, changeToken);
}

CloudDatabase::Outcome FakeCloudDatabase::saveSubscription(const CloudSubscription& subscription) {
    if (auto error = injected(Operation::subscriptions)) return Outcome::failure(*error);
    server_->subscribe(this, subscription);
    return Outcome::success({});
}

CloudDatabase::Outcome FakeCloudDatabase::deleteSubscription(const std::string& subscriptionID) {
    if (auto error = injected(Operation::subscriptions)) return Outcome::failure(*error);
    server_->unsubscribe(this, subscriptionID);
    return Outcome::success({});
}

foundation::ObservationToken FakeCloudDatabase::observeRemoteChanges(std::function<void()> callback) {
    return observers_.add(std::move(callback));
}

// Runs on the changing client's thread with the server's lock held. An observer must not call the
// server directly from here, as that would lock the same mutex again.
void FakeCloudDatabase::remoteChange(const CloudSubscription& subscription) const {
    observers_.notify();
    pushes_.deliver(CloudNotification{subscription.subscriptionID, subscription.zoneID.zoneName}.userInfo());
}

} // namespace cloud
