/*
 * Stores each zone as a folder holding one file per record and a small JSON file with the zone's
 * identity, and keeps a catalog in memory of what was last seen there. Saves, fetches and the
 * watcher's callback all go through rescan(), which compares folder and catalog and gives each
 * difference a new generation number; change tokens are built from those numbers. The mutex guards
 * the catalog and is taken before a zone's file lock, which keeps other clients on the machine
 * out. Observers and pushes are called after both are released.
 */
#include "platform/cloud/FolderCloudDatabase.hpp"

#include <map>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/cloud/CloudNotification.hpp"
#include "platform/cloud/SyncFolderName.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/UUID.hpp"

namespace cloud {
namespace fs = std::filesystem;
using foundation::Result;
using Outcome = CloudDatabase::Outcome;

namespace {

constexpr const char* kZoneFile = ".zone.json";
constexpr const char* kLockFile = ".lock";
// A record is a few hundred bytes; a file far larger is no record of ours.
constexpr foundation::files::ReadLimit kFolderFileLimit{2u << 20};

// Every file of the folder is outside input (other devices write it, or put things there): links
// are not followed out of the folder, FIFOs and devices are not opened, and a refusal is reported.
// A refused file is unreadable, like one that does not parse.
Result<std::string, std::error_code> readFolderFile(const fs::path& file) {
    auto bytes = foundation::files::readChecked(file, kFolderFileLimit);
    if (bytes.isFailure() && foundation::files::isRefusal(bytes.error()))
        foundation::console::print("Sync folder: " + file.string() +
                                   " is not read: " + bytes.error().message());
    return bytes;
}

// The container and zone folders are the sync folder's own: one that is a link (a sync tool may
// copy links from another device) would lead every read and write out of the folder.
bool isOwnFolder(const fs::path& zoneFolder) {
    // Uses lstat, as stat would follow the link and report its target. A folder that does not
    // exist passes, so that callers can create it or report it missing.
    for (const auto& folder : {zoneFolder.parent_path(), zoneFolder}) {
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) continue;
        foundation::console::print("Sync folder: " + folder.string() + " is not read: " +
                                   make_error_code(foundation::files::Refusal::link).message());
        return false;
    }
    return true;
}

// Excludes the other clients of this machine from a zone folder while alive.
class ZoneLock {
  public:
    // Blocks until the lock is free and tries again when a signal interrupts the wait. The lock
    // belongs to this open of the file, so it also excludes another database object in the same
    // process, and a thread that locks a folder twice waits on itself.
    explicit ZoneLock(const fs::path& folder) {
        fd_ = foundation::files::openPrivate(folder / kLockFile);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~ZoneLock() {
        // Closing the descriptor releases the lock; the lock file itself stays. A copy of this
        // object would close the same number twice, hence the deleted copies.
        if (fd_ >= 0) ::close(fd_);
    }
    ZoneLock(const ZoneLock&) = delete;
    ZoneLock& operator=(const ZoneLock&) = delete;
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

Outcome failed(CloudError::Code code, std::string message) {
    return Outcome::failure(CloudError{code, std::move(message), std::nullopt});
}

bool isValidZone(const RecordZoneID& zone) {
    return SyncFolderName::isValid(zone.zoneName) && zone.ownerName == RecordZoneID::defaultOwnerName;
}

} // namespace

// The catalog identifier is new for each object because generation numbers live in memory and
// start over. A token kept from an earlier run does not match it and leads to a complete fetch
// instead of a comparison with unrelated numbers.
FolderCloudDatabase::FolderCloudDatabase(fs::path syncFolder, std::string containerIdentifier,
                                         std::string clientID, RemoteNotifications& pushes)
    : containerFolder_(syncFolder / containerIdentifier), clientID_(std::move(clientID)), pushes_(pushes),
      catalogID_(foundation::makeUUID()) {
    // A container name is one path component ("iCloud.com.example.app"); anything else stays out.
    if (!foundation::paths::isSafeComponent(containerIdentifier) || containerIdentifier.starts_with("."))
        containerFolder_ = syncFolder / "invalid-container";
    watcher_ = std::make_unique<DirectoryWatcher>(std::string(SyncFolderName::extension),
                                                  [this] { folderChanged(); });
}

FolderCloudDatabase::~FolderCloudDatabase() {
    // Stopped before it goes: a callback under way still reaches a whole watcher.
    watcher_->stop();
    watcher_.reset();
}

// The name goes into the path as it is, so callers check it with isValidZone() first.
fs::path FolderCloudDatabase::zoneFolder(const RecordZoneID& zone) const {
    return containerFolder_ / zone.zoneName;
}

// Tells a missing zone from an unreadable one because saveZone() may create a zone file in the
// first case and must not in the second. A linked folder counts as missing.
Result<std::string, FolderCloudDatabase::ZoneFile>
FolderCloudDatabase::readIdentity(const fs::path& folder) const {
    using R = Result<std::string, ZoneFile>;
    if (!isOwnFolder(folder)) return R::failure(ZoneFile::missing);
    auto text = readFolderFile(folder / kZoneFile);
    if (!text)
        return R::failure(text.error() == std::errc::no_such_file_or_directory ? ZoneFile::missing
                                                                               : ZoneFile::unreadable);
    // Parsing without exceptions yields a discarded value for bad JSON, which then fails the
    // is_object() test.
    auto json = nlohmann::json::parse(text.value(), nullptr, false);
    if (!json.is_object() || !json.contains("identity") || !json["identity"].is_string() ||
        json["identity"].get<std::string>().empty()) {
        foundation::console::print("Sync folder: " + (folder / kZoneFile).string() + " is not a zone file");
        return R::failure(ZoneFile::unreadable);
    }
    return R::success(json["identity"].get<std::string>());
}

CloudError FolderCloudDatabase::zoneError(const RecordZoneID& id, ZoneFile problem) {
    if (problem == ZoneFile::missing) return {CloudError::Code::zoneNotFound, "no zone " + id.zoneName};
    return {CloudError::Code::zoneUnreadable, "the zone file of " + id.zoneName + " cannot be read"};
}

std::optional<FolderCloudDatabase::Signature> FolderCloudDatabase::signatureOf(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    constexpr std::int64_t nano = 1'000'000'000;
    return Signature{static_cast<std::uint64_t>(st.st_ino), static_cast<std::uint64_t>(st.st_size),
                     st.st_mtim.tv_sec * nano + st.st_mtim.tv_nsec,
                     st.st_ctim.tv_sec * nano + st.st_ctim.tv_nsec};
}

// The generation is shared by all zones of this object: at generation 12 the token ends in "/12",
// even if this zone's last change was number 9.
std::string FolderCloudDatabase::token(const Zone& zone) const {
    return catalogID_ + "/" + zone.identity + "/" + std::to_string(generation_);
}

Outcome FolderCloudDatabase::saveZone(const RecordZoneID& id) {
    if (!isValidZone(id)) return failed(CloudError::Code::invalidArguments, "invalid zone name");
    const fs::path folder = zoneFolder(id);
    // Checked first: a linked container would have the zone folder made outside.
    if (!isOwnFolder(folder)) return failed(CloudError::Code::storageFailure, "the zone folder is a link");
    if (!foundation::paths::ensureDirectory(folder))
        return failed(CloudError::Code::storageFailure, "cannot create the zone folder");
    std::lock_guard guard(mutex_);
    // Looked at before the lock file is made: a folder that cannot be used gets nothing of ours.
    if (auto identity = readIdentity(folder); !identity && identity.error() == ZoneFile::unreadable)
        return Outcome::failure(zoneError(id, identity.error()));
    ZoneLock lock(folder);
    // Read again under the lock, since another client may have created the zone in the meantime.
    // Writing a second identity over it would make that client drop its catalog of the zone.
    if (auto identity = readIdentity(folder); !identity) {
        // Only a missing file is made anew: one that cannot be read may still be the zone others know.
        if (identity.error() == ZoneFile::unreadable)
            return Outcome::failure(zoneError(id, identity.error()));
        const std::string text = nlohmann::json{{"identity", foundation::makeUUID()}}.dump() + "\n";
        if (!foundation::files::writeAtomically(folder / kZoneFile, text))
            return failed(CloudError::Code::storageFailure, "cannot write the zone file");
    }
    watcher_->watch(folder);
    return Outcome::success({});
}

// Folds a sync tool's conflict copy into the record's own file; with no such file, the copy's
// content becomes it. The caller holds the zone lock, as this reads, merges and rewrites.
void FolderCloudDatabase::mergeConflictCopy(const fs::path& folder, const std::string& recordName,
                                            const fs::path& copy) {
    auto copyText = readFolderFile(copy);
    if (!copyText) return;
    auto copyFile = RecordFile::parse(copyText.value());
    if (!copyFile) return; // still being written, or not ours: looked at again next time
    const fs::path original = folder / SyncFolderName::fileName(recordName);
    RecordFile merged = *copyFile;
    if (auto text = readFolderFile(original)) {
        auto originalFile = RecordFile::parse(text.value());
        if (!originalFile) return;
        merged = *originalFile;
        merged.merge(*copyFile);
    } else if (text.error() != std::errc::no_such_file_or_directory) {
        return; // an original that cannot be read (refused) is not replaced: the copy waits
    }
    // The copy is removed only once the merged file is written. If the write fails, both files
    // stay and the next scan tries again.
    if (!foundation::files::writeAtomically(original, merged.serialize())) return;
    std::error_code ec;
    fs::remove(copy, ec);
}

// Brings one zone's catalog up to date and returns whether it changed. The caller holds the mutex.
// A first scan of a folder that already has readable records counts as a change, because they are
// new to this catalog.
bool FolderCloudDatabase::rescan(const RecordZoneID& id, Zone& zone, const std::string& identity) {
    const fs::path folder = zoneFolder(id);
    bool changed = false;
    if (identity != zone.identity) {
        // Another zone under the same name: nothing of the old catalog holds.
        if (!zone.identity.empty() || !zone.entries.empty()) changed = true;
        zone.identity = identity;
        zone.entries.clear();
    }
    std::set<std::string> names;
    // Copies are collected first and merged after the listing, since merging creates and removes
    // files in the folder being listed.
    std::vector<std::pair<std::string, fs::path>> copies;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto kind = SyncFolderName::classify(it->path().filename().string());
        if (!kind || !it->is_regular_file(ec)) continue;
        if (kind->isConflictCopy)
            copies.emplace_back(kind->recordName, it->path());
        else
            names.insert(kind->recordName);
    }
    for (const auto& [name, copy] : copies) {
        mergeConflictCopy(folder, name, copy);
        // The merge may have just created this file, after the listing had passed. Without its
        // name here, the record would be taken for absent until the next scan.
        if (fs::exists(folder / SyncFolderName::fileName(name), ec)) names.insert(name);
    }
    for (const auto& name : names) {
        const fs::path file = folder / SyncFolderName::fileName(name);
        // Taken before the read. If the file changes in between, the catalog keeps the older
        // signature, which no longer matches, and the next scan reads the file again.
        const auto signature = signatureOf(file);
        // The file vanished after the listing. Its name stays in the set, so the deletion is left
        // for the next scan to find.
        if (!signature) continue;
        Entry& entry = zone.entries[name];
        if (entry.file && entry.signature == *signature) continue;
        auto text = readFolderFile(file);
        auto parsed = text ? RecordFile::parse(text.value()) : std::nullopt;
        // Half-written or damaged: unknown, read again next time; the last good version stays.
        entry.unreadable = !parsed;
        if (!parsed) continue;
        // Stored only after a successful parse, so a half-written file is not skipped later as
        // already seen.
        entry.signature = *signature;
        // A file rewritten with equal content gets the new signature but no new generation, so
        // nobody is notified and fetches do not return it again.
        if (!entry.file || !(*entry.file == *parsed)) {
            entry.file = std::move(parsed);
            entry.generation = ++generation_;
            changed = true;
        }
    }
    // A deleted record keeps its entry, without a file but with a new generation, so a later fetch
    // can report it. An unreadable file is still among the names and is not taken for a deletion.
    for (auto& [name, entry] : zone.entries) {
        if (!names.contains(name)) entry.unreadable = false;
        if (entry.file && !names.contains(name)) {
            entry.file.reset();
            entry.generation = ++generation_;
            changed = true;
        }
    }
    return changed;
}

// Checks the whole batch, locks its zones, takes in what others changed, prepares each file's new
// text, writes, and then updates the catalog. A save starts from the record as stored in its file,
// so fields it does not name are kept.
Outcome FolderCloudDatabase::modifyRecords(const std::vector<CloudRecord>& saves,
                                           const std::vector<RecordID>& deletions) {
    std::set<RecordZoneID> zoneIDs;
    for (const auto& record : saves) {
        if (record.recordType.empty() || !SyncFolderName::isValid(record.recordID.recordName) ||
            !isValidZone(record.recordID.zoneID))
            return failed(CloudError::Code::invalidArguments, "invalid record");
        zoneIDs.insert(record.recordID.zoneID);
    }
    for (const auto& id : deletions) {
        if (!SyncFolderName::isValid(id.recordName) || !isValidZone(id.zoneID))
            return failed(CloudError::Code::invalidArguments, "invalid record name");
        zoneIDs.insert(id.zoneID);
    }
    std::vector<CloudNotification> pushes;
    bool foreignChanges = false;
    std::optional<CloudError> refused;
    {
        std::lock_guard guard(mutex_);
        std::vector<std::unique_ptr<ZoneLock>>
            locks; // in zone order, so clients never wait on each other in a circle
        std::map<RecordZoneID, std::string> identities;
        for (const auto& id : zoneIDs) {
            // Read before the lock is taken, so a missing or unreadable zone is reported without
            // touching its lock file.
            auto identity = readIdentity(zoneFolder(id));
            if (!identity) return Outcome::failure(zoneError(id, identity.error()));
            identities[id] = identity.value();
            locks.push_back(std::make_unique<ZoneLock>(zoneFolder(id)));
            if (!locks.back()->held())
                return failed(CloudError::Code::storageFailure, "cannot lock the zone");
        }
        for (const auto& id : zoneIDs) {
            // Done before our own writes, so that changes by others get their own generations and
            // are announced rather than lost under ours.
            if (!rescan(id, zones_[id], identities[id])) continue;
            foreignChanges = true;
            addPushes(id, pushes);
        }

        // Everything is prepared before the first file changes, and undone if one write fails. A
        // record whose file cannot be read stops the batch alone: it is named, and nothing is written.
        std::vector<CloudError::RecordFailure> unreadable;
        const auto cannotRead = [&](const RecordID& id, const Result<std::string, std::error_code>& text) {
            // A link is no record of ours: a save replaces the link itself, never what it points at.
            if (text || text.error() == std::errc::no_such_file_or_directory ||
                text.error() == make_error_code(foundation::files::Refusal::link))
                return false;
            unreadable.push_back(
                {id.recordName, CloudError::Code::storageFailure, "the record file cannot be read"});
            return true;
        };
        // One planned file change. No previous text means undoing it removes the file; no next
        // text means the step is a deletion.
        struct Step {
            fs::path file;
            std::optional<std::string> previous, next;
            RecordID id;
            std::optional<RecordFile> record;
        };
        std::vector<Step> steps;
        const double now = foundation::Date::now().timeIntervalSinceReferenceDate;
        for (const auto& record : saves) {
            const fs::path file =
                zoneFolder(record.recordID.zoneID) / SyncFolderName::fileName(record.recordID.recordName);
            Step step{file, std::nullopt, std::nullopt, record.recordID, std::nullopt};
            // Starts empty for a new record and is replaced below by the parsed file if there is
            // one.
            RecordFile next(record.recordType, record.recordID.recordName);
            auto text = readFolderFile(file);
            if (cannotRead(record.recordID, text)) continue;
            if (text) {
                auto current = RecordFile::parse(text.value());
                if (!current) {
                    unreadable.push_back({record.recordID.recordName, CloudError::Code::storageFailure,
                                          "the record file is damaged or being written"});
                    continue;
                }
                step.previous = text.value();
                next = std::move(*current);
            }
            next.write(record, now, clientID_);
            step.next = next.serialize();
            step.record = std::move(next);
            steps.push_back(std::move(step));
        }
        for (const auto& id : deletions) {
            const fs::path file = zoneFolder(id.zoneID) / SyncFolderName::fileName(id.recordName);
            auto text = readFolderFile(file);
            // A file that is already gone, or a link, needs no step. The text is not parsed here,
            // so a damaged record can still be deleted.
            if (cannotRead(id, text) || !text) continue;
            steps.push_back(Step{file, text.value(), std::nullopt, id, std::nullopt});
        }
        // Not returned at once: with the steps cleared nothing is written, but the changes by
        // others found above are still announced at the end.
        if (!unreadable.empty()) {
            refused = CloudError{CloudError::Code::partialFailure,
                                 std::to_string(unreadable.size()) + " record files cannot be read",
                                 std::nullopt, std::move(unreadable)};
            steps.clear();
        }
        for (std::size_t done = 0; done < steps.size(); ++done) {
            const Step& step = steps[done];
            std::error_code ec;
            // remove() returns false without an error when the file is already gone, which counts
            // as done.
            const bool ok = step.next ? foundation::files::writeAtomically(step.file, *step.next).isSuccess()
                                      : (fs::remove(step.file, ec) || !ec);
            if (ok) continue;
            // Goes back from the last finished step: if step 2 fails, steps 1 and 0 are restored
            // in that order. If step 0 fails, the loop does not run.
            for (std::size_t undo = done; undo-- > 0;) {
                if (steps[undo].previous)
                    (void)foundation::files::writeAtomically(steps[undo].file, *steps[undo].previous);
                else
                    fs::remove(steps[undo].file, ec);
            }
            return failed(CloudError::Code::storageFailure, "cannot write a record file");
        }
        // Our own writes go into the catalog now, so the watcher does not take them for another's.
        for (auto& step : steps) {
            Entry& entry = zones_[step.id.zoneID].entries[step.id.recordName];
            // Each step takes its own number, so this client's next fetch also returns its own
            // saves and deletions.
            entry.generation = ++generation_;
            entry.file = std::move(step.record);
            // If the file cannot be examined, the empty signature makes the next scan read it
            // again; equal content is then no change.
            if (entry.file) entry.signature = signatureOf(step.file).value_or(Signature{});
        }
    }
    // Called after the block has released the mutex and the zone locks, so an observer can use
    // this database from its callback.
    if (foreignChanges) announce(pushes);
    return refused ? Outcome::failure(std::move(*refused)) : Outcome::success({});
}

// Rescans the folder first, so the answer does not depend on the watcher having run, then returns
// the entries whose generation is above the token's.
Result<ZoneChanges, CloudError>
FolderCloudDatabase::fetchChanges(const RecordZoneID& id, const std::optional<std::string>& changeToken) {
    using R = Result<ZoneChanges, CloudError>;
    if (!isValidZone(id))
        return R::failure({CloudError::Code::invalidArguments, "invalid zone name", std::nullopt});
    const fs::path folder = zoneFolder(id);
    std::lock_guard guard(mutex_);
    auto identity = readIdentity(folder);
    if (!identity) return R::failure(zoneError(id, identity.error()));
    ZoneLock lock(folder);
    watcher_->watch(folder);
    Zone& zone = zones_[id];
    rescan(id, zone, identity.value());

    ZoneChanges changes;
    std::optional<std::uint64_t> since;
    const std::string prefix = catalogID_ + "/" + zone.identity + "/";
    if (changeToken && changeToken->starts_with(prefix)) {
        // A token whose number does not parse or is too large leaves the start unset, and the
        // fetch is complete, as with no token.
        try {
            since = std::stoull(changeToken->substr(prefix.size()));
        } catch (const std::exception&) {
        }
    }
    changes.isComplete = !since;
    for (const auto& [name, entry] : zone.entries) {
        // Comes before the generation test, so an unreadable record is named in each fetch while
        // it lasts. Its last good version may be returned alongside.
        if (entry.unreadable) changes.unreadable.push_back(RecordID{name, id});
        // With a token ending in 12, an entry of generation 12 is skipped and one of 13 is
        // returned.
        if (since && entry.generation <= *since) continue;
        if (entry.file)
            changes.changed.push_back(
                entry.file->record(RecordID{name, id})); // the file's name, whatever it says inside
        else if (since)
            changes.deleted.push_back(RecordID{name, id});
    }
    changes.changeToken = token(zone);
    changes.zoneIdentity = zone.identity;
    return R::success(std::move(changes));
}

Outcome FolderCloudDatabase::saveSubscription(const CloudSubscription& subscription) {
    if (subscription.subscriptionID.empty() || !isValidZone(subscription.zoneID))
        return failed(CloudError::Code::invalidArguments, "invalid subscription");
    std::lock_guard guard(mutex_);
    // An identifier is held once: saving it again, even for another zone, replaces the earlier
    // subscription.
    std::erase_if(subscriptions_,
                  [&](const auto& s) { return s.subscriptionID == subscription.subscriptionID; });
    subscriptions_.push_back(subscription);
    return Outcome::success({});
}

Outcome FolderCloudDatabase::deleteSubscription(const std::string& subscriptionID) {
    std::lock_guard guard(mutex_);
    std::erase_if(subscriptions_, [&](const auto& s) { return s.subscriptionID == subscriptionID; });
    return Outcome::success({});
}

foundation::ObservationToken FolderCloudDatabase::observeRemoteChanges(std::function<void()> callback) {
    return observers_.add(std::move(callback));
}

// Runs on the watcher's thread and looks at the zones that a save or fetch has put in the catalog.
// Our own writes are there already with their signatures, so they normally cause no announcement.
void FolderCloudDatabase::folderChanged() {
    std::vector<CloudNotification> pushes;
    bool changed = false;
    {
        std::lock_guard guard(mutex_);
        for (auto& [id, zone] : zones_) {
            const fs::path folder = zoneFolder(id);
            auto identity = readIdentity(folder);
            // A zone whose file is missing or unreadable keeps its catalog as it is, so a folder
            // that is briefly away does not turn into a deletion of all its records.
            if (!identity) continue;
            ZoneLock lock(folder);
            // The path may now lead to a new folder, which a watch on the old one does not cover.
            watcher_->watch(folder);
            if (!rescan(id, zone, identity.value())) continue;
            changed = true;
            addPushes(id, pushes);
        }
    }
    if (changed) announce(pushes);
}

// Reads the subscriptions, so the caller holds the mutex. A zone with two subscriptions gets two
// notifications.
void FolderCloudDatabase::addPushes(const RecordZoneID& id, std::vector<CloudNotification>& pushes) const {
    for (const auto& s : subscriptions_)
        if (s.zoneID == id) pushes.push_back(CloudNotification{s.subscriptionID, id.zoneName});
}

// Must be called without the mutex, since the callbacks may come back into this object. Local
// observers hear of the change before the pushes go out.
void FolderCloudDatabase::announce(const std::vector<CloudNotification>& pushes) {
    observers_.notify();
    for (const auto& push : pushes)
        pushes_.deliver(push.userInfo());
}

} // namespace cloud
