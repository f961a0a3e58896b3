#pragma once
// The cloud key-value store. Our stand-in keeps the store in a folder of the user's choosing
// (shared by every "device" process pointed at it); reads come from this process's copy, writes go
// to the folder at once, and changes made by another process arrive as the did-change-externally
// notification, with the changed keys, on the next synchronize() or when the watcher sees them.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/PropertyValue.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/foundation/Shared.hpp"

namespace foundation {

inline constexpr std::string_view kCloudKeyValueStoreDidChangeExternallyNotification =
    "NSUbiquitousKeyValueStoreDidChangeExternallyNotification";
// User info of that notification: the list of changed keys and the reason (an integer).
inline constexpr std::string_view kCloudKeyValueStoreChangedKeysKey =
    "NSUbiquitousKeyValueStoreChangedKeysKey";
inline constexpr std::string_view kCloudKeyValueStoreChangeReasonKey =
    "NSUbiquitousKeyValueStoreChangeReasonKey";
inline constexpr std::int64_t kCloudKeyValueStoreServerChange = 0;

class CloudKeyValueStore {
  public:
    virtual ~CloudKeyValueStore() = default;

    virtual std::optional<PropertyValue> objectForKey(std::string_view key) const = 0;
    virtual void set(const PropertyValue& value, std::string_view key) = 0;
    virtual void removeObjectForKey(std::string_view key) = 0;
    virtual PropertyDictionary dictionaryRepresentation() const = 0;
    // Exchanges with the shared side; answers whether that worked.
    virtual bool synchronize() = 0;

    // The process's store (Shared<CloudKeyValueStore>): a watched FileCloudKeyValueStore in the
    // default folder unless a test overrides it.
    static std::shared_ptr<CloudKeyValueStore> defaultStore() { return Shared<CloudKeyValueStore>::get(); }
    static std::shared_ptr<CloudKeyValueStore> makeShared();
};

class FileCloudKeyValueStore final : public CloudKeyValueStore,
                                     public std::enable_shared_from_this<FileCloudKeyValueStore> {
  public:
    // `directory` is created (mode 0700) when missing. Notifications go to `center`. The folder is
    // shared with other devices: store.json is read through files::readChecked (reported when
    // refused), and a folder that is a link is neither read nor written (changes stay in the process).
    explicit FileCloudKeyValueStore(std::filesystem::path directory,
                                    NotificationCenter& center = NotificationCenter::defaultCenter());
    ~FileCloudKeyValueStore() override;

    // $VARNEL_CLOUD_KV_DIR, else <sync folder>/cloud-key-value-store.
    static std::filesystem::path defaultDirectory();

    std::optional<PropertyValue> objectForKey(std::string_view key) const override;
    void set(const PropertyValue& value, std::string_view key) override;
    void removeObjectForKey(std::string_view key) override;
    PropertyDictionary dictionaryRepresentation() const override;
    // Rereads the folder and posts the external-change notification (on this thread) for what
    // another process changed since this process last looked.
    bool synchronize() override;

    // Watches the folder on a thread of its own; changes by other processes are then announced
    // through synchronize() posted to the main run loop. The store must be held by a shared_ptr.
    void startWatching();
    void stopWatching();

    const std::filesystem::path& directory() const { return directory_; }

  private:
    // The shared file's settings: none stored when it is missing; a failure when it cannot be read
    // (reported) or parsed.
    Result<PropertyDictionary, std::error_code> readFile() const;
    void modify(std::string_view key, const std::optional<PropertyValue>& value);
    int lockFile() const;

    std::filesystem::path directory_;
    std::filesystem::path file_;
    NotificationCenter& center_;
    mutable std::mutex mutex_;
    PropertyDictionary snapshot_;
    std::thread watcher_;
    int inotifyFd_ = -1;
    int stopPipe_[2] = {-1, -1};
};

// A store in memory for tests: records calls; simulateExternalChange plays another device's write.
class FakeCloudKeyValueStore final : public CloudKeyValueStore {
  public:
    explicit FakeCloudKeyValueStore(NotificationCenter& center = NotificationCenter::defaultCenter());

    std::optional<PropertyValue> objectForKey(std::string_view key) const override;
    void set(const PropertyValue& value, std::string_view key) override;
    void removeObjectForKey(std::string_view key) override;
    PropertyDictionary dictionaryRepresentation() const override;
    bool synchronize() override;

    // Applies `changed` and removes `removed` as another device would, then posts the
    // external-change notification listing those keys, on the calling thread.
    void simulateExternalChange(const PropertyDictionary& changed,
                                const std::vector<std::string>& removed = {});
    // Another device's write without a notification (it arrives later, or never).
    void setQuietly(const PropertyValue& value, std::string_view key);

    int synchronizeCount() const;
    // Keys set or removed through set()/removeObjectForKey(), in order.
    std::vector<std::string> writtenKeys() const;
    void clearRecord();

  private:
    NotificationCenter& center_;
    mutable std::mutex mutex_;
    PropertyDictionary values_;
    int synchronizeCount_ = 0;
    std::vector<std::string> written_;
};

} // namespace foundation
