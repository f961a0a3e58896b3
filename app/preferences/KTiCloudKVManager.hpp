#pragma once
// Mirrors chosen standard-store settings through the cloud key-value store. Both sides keep a
// stamp under useDefaultsSyncKey; a full synchronisation goes in the direction of the newer stamp
// (a tie pulls). Once started, every observed local change is pushed on the manager's serial
// queue, and every newer cloud change of a monitored key is pulled and announced with
// "syncSettingsFromiCloud".
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/CloudKeyValueStore.hpp"
#include "platform/foundation/Defaults.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/SerialQueue.hpp"

inline constexpr std::string_view kSyncSettingsFromiCloudNotification = "syncSettingsFromiCloud";
inline constexpr std::string_view kApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";

class KTiCloudKVManager {
  public:
    // `standard` is the store mirrored (and observed); `group` is the shared suite, where pulled
    // values of the keys read from it are written too.
    KTiCloudKVManager(
        std::shared_ptr<foundation::Defaults> standard, std::shared_ptr<foundation::Defaults> group,
        std::shared_ptr<foundation::CloudKeyValueStore> cloud,
        foundation::NotificationCenter& center = foundation::NotificationCenter::defaultCenter());
    ~KTiCloudKVManager();
    KTiCloudKVManager(const KTiCloudKVManager&) = delete;
    KTiCloudKVManager& operator=(const KTiCloudKVManager&) = delete;

    // Over the settings object's stores and the default cloud store, made on first use; tests
    // install their own for a scope with foundation::Shared<KTiCloudKVManager>::Override.
    static KTiCloudKVManager& shared();
    static std::shared_ptr<KTiCloudKVManager> makeShared();

    // Class-level operations on shared(); called on the main thread.
    static void synchronize(const std::vector<std::string>& keys);
    static void startObserving(const std::vector<std::string>& keys);
    static void stopObserving(const std::vector<std::string>& keys);
    // When true every push ends with an explicit synchronisation of the cloud store.
    static bool synchronizeAfterPush();
    static void setSynchronizeAfterPush(bool value);
    // The same switch under the name the cloud synchronisation service uses.
    static bool isSyncActive() { return synchronizeAfterPush(); }
    static void setIsSyncActive(bool value) { setSynchronizeAfterPush(value); }

    const std::string KTiCloudKVManagerSyncKey = "useDefaultsSyncKey";

    // The instance operations behind them.
    void synchronizeKeys(const std::vector<std::string>& keys);
    void startObservingKeys(const std::vector<std::string>& keys);
    void stopObservingKeys(const std::vector<std::string>& keys);

    void pushValue(const std::string& key, const std::optional<foundation::PropertyValue>& value);
    void pullValue(const std::string& key, const std::optional<foundation::PropertyValue>& value);
    void addObservation(const std::string& key);
    void removeObservation(const std::string& key);
    bool cloudIsNewer() const;

    std::vector<std::string> monitoredKeys() const;
    std::vector<std::string> registeredObservationKeys() const;
    foundation::SerialQueue& queue() { return queue_; }

    // Whether a pulled value may replace the local one: keypad, window and bookmark orders must be
    // permutations of their ids, flags booleans, lists lists of strings, site tables dictionaries.
    static bool isAcceptablePulledValue(std::string_view key, const foundation::PropertyValue& value);

  private:
    void keyDidChangeLocally(const std::string& key);
    void pushChangedValue(const std::string& key);
    void keysDidChangeOnCloud(const foundation::Notification& notification);
    void writePulled(const std::string& key, const std::optional<foundation::PropertyValue>& value);
    bool isMonitored(const std::string& key) const;
    bool isRegistered(const std::string& key) const;

    std::shared_ptr<foundation::Defaults> standard_;
    std::shared_ptr<foundation::Defaults> group_;
    std::shared_ptr<foundation::CloudKeyValueStore> cloud_;
    foundation::NotificationCenter& center_;

    mutable std::mutex keysMutex_; // the two key lists and the observations
    std::vector<std::string> monitoredKeys_;
    std::vector<std::string> registeredObservationKeys_;
    std::map<std::string, foundation::ObservationToken> observations_;

    foundation::ObservationToken cloudObserver_;
    foundation::ObservationToken foregroundObserver_;
    foundation::SerialQueue queue_{"com.ktiCloudKVManager.queue"}; // last: stops first
};
