#pragma once
// The cloud database in a sync folder of the user's choosing: each zone a folder
// (<sync folder>/<container>/<zone>/), each record one file named by its record name, written
// atomically, its fields stamped with time and client. A user who wants several machines points
// them at a folder their sync tool replicates (Syncthing, a Nextcloud client); files may then
// appear, change and vanish underneath: a vanished file is a deleted record; a file that cannot be
// read (half-written, truncated, damaged) is unknown, never a deletion: its last good version
// stays, it is listed as unreadable, read again at every look, and a save over it is refused for
// that record alone; a tool's conflict copy is merged into its record field by field, the later
// stamp winning, then removed. The zone's own file (.zone.json, its identity, which every client
// of the folder keeps) is never replaced unless missing: one that cannot be read (a link, a FIFO,
// damaged) makes the zone unusable (zoneUnreadable) until it is mended, for it may still be the
// zone the other clients know.
//
// Change tokens name this object's catalog of the folder, so a token of an earlier run asks for
// a complete listing. Changes of other clients are noticed by inotify (and by every fetch);
// subscribed zones then notify observers and deliver pushes. Clients on one machine exclude each
// other with a lock file per zone. Thread-safe.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/CloudDatabase.hpp"
#include "platform/cloud/CloudNotification.hpp"
#include "platform/cloud/DirectoryWatcher.hpp"
#include "platform/cloud/RecordFile.hpp"
#include "platform/cloud/RemoteNotifications.hpp"

namespace cloud {

class FolderCloudDatabase final : public CloudDatabase {
  public:
    // `clientID` stamps this client's writes (one per installation).
    FolderCloudDatabase(std::filesystem::path syncFolder, std::string containerIdentifier,
                        std::string clientID, RemoteNotifications& pushes = RemoteNotifications::shared());
    ~FolderCloudDatabase() override;

    Outcome saveZone(const RecordZoneID& zone) override;
    Outcome modifyRecords(const std::vector<CloudRecord>& saves,
                          const std::vector<RecordID>& deletions) override;
    foundation::Result<ZoneChanges, CloudError>
    fetchChanges(const RecordZoneID& zone, const std::optional<std::string>& changeToken) override;
    Outcome saveSubscription(const CloudSubscription& subscription) override;
    Outcome deleteSubscription(const std::string& subscriptionID) override;
    [[nodiscard]] foundation::ObservationToken observeRemoteChanges(std::function<void()> callback) override;

    const std::filesystem::path& containerFolder() const { return containerFolder_; }
    std::filesystem::path zoneFolder(const RecordZoneID& zone) const;

  private:
    struct Signature {
        std::uint64_t inode = 0, size = 0;
        std::int64_t modified = 0, changed = 0; // nanoseconds
        bool operator==(const Signature&) const = default;
    };
    struct Entry {
        std::optional<RecordFile> file; // none: deleted, or never read whole
        Signature signature;
        std::uint64_t generation = 0;
        bool unreadable = false; // the file is there but cannot be read now
    };
    struct Zone {
        std::string identity;
        std::map<std::string, Entry> entries;
    };

    // Why a zone folder has no identity to read.
    enum class ZoneFile { missing, unreadable };

    // With `mutex_` and the zone's lock held: brings the catalog up to the folder, whose zone file
    // holds `identity`; true when something changed.
    bool rescan(const RecordZoneID& id, Zone& zone, const std::string& identity);
    void mergeConflictCopy(const std::filesystem::path& folder, const std::string& recordName,
                           const std::filesystem::path& copy);
    static std::optional<Signature> signatureOf(const std::filesystem::path& file);
    foundation::Result<std::string, ZoneFile> readIdentity(const std::filesystem::path& folder) const;
    static CloudError zoneError(const RecordZoneID& id, ZoneFile problem);
    std::string token(const Zone& zone) const;
    void folderChanged();
    // With `mutex_` held: the pushes of the subscriptions to `id`.
    void addPushes(const RecordZoneID& id, std::vector<CloudNotification>& pushes) const;
    // Without `mutex_`: tells observers and delivers the pushes.
    void announce(const std::vector<CloudNotification>& pushes);

    std::filesystem::path containerFolder_;
    std::string clientID_;
    RemoteNotifications& pushes_;
    const std::string catalogID_;

    std::mutex mutex_; // everything below
    std::map<RecordZoneID, Zone> zones_;
    std::uint64_t generation_ = 0;
    std::vector<CloudSubscription> subscriptions_;
    foundation::ObserverList<> observers_;
    std::unique_ptr<DirectoryWatcher> watcher_; // last: stops before the rest goes
};

} // namespace cloud
