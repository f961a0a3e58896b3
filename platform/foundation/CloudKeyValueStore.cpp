/*
 * Keeps a key-value dictionary in one file of a folder that several processes share, and reports
 * what the others changed. Reads answer from a snapshot in memory; a write takes the folder's
 * lock, rereads the file, changes one key in it and writes it back. synchronize() compares the
 * file with the snapshot, adopts it and posts the keys that differ. The watcher thread touches
 * neither: it turns folder events into synchronize() calls on the main run loop. A second store
 * keeps its values in memory and posts the same notification on request.
 */
#include "platform/foundation/CloudKeyValueStore.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/Console.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace foundation {
namespace fs = std::filesystem;

namespace {

constexpr const char* kStoreFileName = "store.json";
// The store sits in a folder other devices write: a few settings, never megabytes of them.
constexpr files::ReadLimit kStoreLimit{2u << 20};

// The folder is shared with other devices: one that is a link (a sync tool may copy links from
// another device) would lead every read and write out of it.
bool isLink(const fs::path& folder) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Both stores build their notification here, so observers find the same user info whichever one is
// installed.
Notification changeNotification(const void* store, const std::vector<std::string>& keys) {
    PropertyDictionary info;
    info.emplace(std::string(kCloudKeyValueStoreChangedKeysKey), PropertyValue(keys));
    info.emplace(std::string(kCloudKeyValueStoreChangeReasonKey),
                 PropertyValue(kCloudKeyValueStoreServerChange));
    return Notification{std::string(kCloudKeyValueStoreDidChangeExternallyNotification), store,
                        std::move(info)};
}

// Keys that are new or have another value come first, then those found only in `before`; no key is
// listed twice. Before {a:1, b:2} and after {b:3, c:4} give b and c, then a.
std::vector<std::string> changedKeys(const PropertyDictionary& before, const PropertyDictionary& after) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : after) {
        auto it = before.find(k);
        if (it == before.end() || !(it->second == v)) keys.push_back(k);
    }
    for (const auto& [k, v] : before) {
        if (!after.contains(k)) keys.push_back(k);
    }
    return keys;
}

} // namespace

std::shared_ptr<CloudKeyValueStore> CloudKeyValueStore::makeShared() {
    auto store = std::make_shared<FileCloudKeyValueStore>(FileCloudKeyValueStore::defaultDirectory());
    // Must follow make_shared: the watcher takes a weak reference to the store, which is empty
    // while no shared_ptr owns it.
    store->startWatching();
    return store;
}

// MARK: - File store

FileCloudKeyValueStore::FileCloudKeyValueStore(fs::path directory, NotificationCenter& center)
    : directory_(std::move(directory)), file_(directory_ / kStoreFileName), center_(center) {
    if (!paths::ensureDirectory(directory_))
        console::print("Cloud key-value store: cannot create " + directory_.string());
    // A failed read leaves the snapshot empty and the store usable; the first synchronize() that
    // can read the file then announces its keys as changes.
    if (auto read = readFile()) snapshot_ = std::move(read).value();
}

FileCloudKeyValueStore::~FileCloudKeyValueStore() {
    stopWatching();
}

fs::path FileCloudKeyValueStore::defaultDirectory() {
    // A relative path is passed over like an unset or empty one, since it would name another
    // folder with each working directory.
    if (const char* dir = std::getenv("VARNEL_CLOUD_KV_DIR"); dir && *dir && fs::path(dir).is_absolute())
        return dir;
    return paths::syncFolder() / "cloud-key-value-store";
}

Result<PropertyDictionary, std::error_code> FileCloudKeyValueStore::readFile() const {
    using R = Result<PropertyDictionary, std::error_code>;
    auto bytes = isLink(directory_) ? Result<std::string, std::error_code>::failure(files::Refusal::link)
                                    : files::readChecked(file_, kStoreLimit);
    if (!bytes) {
        // A missing file is a success with no settings, so synchronize() takes its disappearance
        // as the removal of every key.
        if (bytes.error() == std::errc::no_such_file_or_directory) return R::success({});
        console::print("Cloud key-value store: cannot read " + file_.string() + ": " +
                       bytes.error().message());
        return R::failure(bytes.error());
    }
    if (bytes.value().empty()) return R::success({});
    auto parsed = parseDictionary(bytes.value());
    if (!parsed) return R::failure(std::make_error_code(std::errc::illegal_byte_sequence));
    return R::success(std::move(*parsed));
}

// Returns a descriptor that holds the lock until it is closed, or -1, in which case the callers go
// on without a lock. The lock is advisory: it holds back only processes that take it too.
int FileCloudKeyValueStore::lockFile() const {
    if (isLink(directory_)) {
        errno = ELOOP;
        return -1;
    }
    int fd = files::openPrivate(directory_ / ".lock");
    if (fd >= 0) {
        // The wait has no time limit; a signal that interrupts it starts it again.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    return fd;
}

std::optional<PropertyValue> FileCloudKeyValueStore::objectForKey(std::string_view key) const {
    std::lock_guard guard(mutex_);
    if (auto it = snapshot_.find(key); it != snapshot_.end()) return it->second;
    return std::nullopt;
}

// Rereading under the lock keeps keys that other processes added since the last look. With
// snapshot {a:1} and file {a:1, b:2}, setting c to 3 writes {a:1, b:2, c:3}, but the snapshot
// becomes {a:1, c:3}: b still differs, so the next synchronize() announces it.
void FileCloudKeyValueStore::modify(std::string_view key, const std::optional<PropertyValue>& value) {
    std::lock_guard guard(mutex_);
    int fd = lockFile();
    // A file another writer left unreadable is replaced rather than merged.
    auto read = readFile();
    auto current = read ? std::move(read).value() : PropertyDictionary{};
    if (value)
        current.insert_or_assign(std::string(key), *value);
    else if (auto it = current.find(key); it != current.end())
        current.erase(it);
    // Never written through a folder that became a link; the change stays in this process.
    const bool written =
        !isLink(directory_) && files::writeAtomically(file_, serializeDictionary(current)).isSuccess();
    if (fd >= 0) ::close(fd);
    if (!written) console::print("Cloud key-value store: cannot write " + file_.string());
    if (value)
        snapshot_.insert_or_assign(std::string(key), *value);
    else if (auto it = snapshot_.find(key); it != snapshot_.end())
        snapshot_.erase(it);
}

void FileCloudKeyValueStore::set(const PropertyValue& value, std::string_view key) {
    modify(key, value);
}

void FileCloudKeyValueStore::removeObjectForKey(std::string_view key) {
    modify(key, std::nullopt);
}

PropertyDictionary FileCloudKeyValueStore::dictionaryRepresentation() const {
    std::lock_guard guard(mutex_);
    return snapshot_;
}

bool FileCloudKeyValueStore::synchronize() {
    // Declared outside the locked block so that the notification goes out after mutex_ is
    // released; an observer that reads the store from its callback would otherwise deadlock.
    std::vector<std::string> keys;
    {
        std::lock_guard guard(mutex_);
        int fd = lockFile();
        auto current = readFile();
        if (fd >= 0) ::close(fd);
        // Unreadable is not empty: what this process knows stays until the file reads again.
        if (!current) return false;
        keys = changedKeys(snapshot_, current.value());
        snapshot_ = std::move(current).value();
    }
    // This process's own writes wake the watcher too, but end here: modify() already put the value
    // in the snapshot, so no key differs.
    if (!keys.empty()) center_.post(changeNotification(this, keys));
    return true;
}

// Does nothing while a watcher runs. When inotify or the pipe cannot be had, the store works
// without one and sees other processes' changes only on explicit synchronize() calls.
void FileCloudKeyValueStore::startWatching() {
    if (watcher_.joinable()) return;
    // Non-blocking, so that the reading loop below ends when the queue is empty; poll() does the
    // waiting.
    inotifyFd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (inotifyFd_ < 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        if (inotifyFd_ >= 0) ::close(inotifyFd_);
        inotifyFd_ = -1;
        return;
    }
    ::inotify_add_watch(inotifyFd_, directory_.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    // The thread holds a weak reference so that watching does not keep the store alive. It reaches
    // the descriptors through `this`, which stays valid because the destructor joins the thread.
    std::weak_ptr<FileCloudKeyValueStore> weak = weak_from_this();
    watcher_ = std::thread([this, weak] {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            pollfd fds[2] = {{inotifyFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents) return;
            bool storeChanged = false;
            // Reads until the queue is empty, so a burst of events leads to one synchronize().
            for (;;) {
                ssize_t n = ::read(inotifyFd_, buffer, sizeof buffer);
                if (n <= 0) break;
                for (char* p = buffer; p < buffer + n;) {
                    auto* event = reinterpret_cast<inotify_event*>(p);
                    // The folder's other files, such as the lock file, raise events as well and
                    // are skipped.
                    if (event->len > 0 && std::string_view(event->name) == kStoreFileName)
                        storeChanged = true;
                    // Events vary in length: a 16-byte header, then `len` bytes of padded name.
                    // With a `len` of 16 the next event starts 32 bytes on.
                    p += sizeof(inotify_event) + event->len;
                }
            }
            if (storeChanged) {
                // Observers are thus called on the main run loop; a store destroyed before the
                // block runs is not found and nothing happens.
                dispatchMain([weak] {
                    if (auto store = weak.lock()) store->synchronize();
                });
            }
        }
    });
}

void FileCloudKeyValueStore::stopWatching() {
    if (!watcher_.joinable()) return;
    char byte = 1;
    [[maybe_unused]] auto n = ::write(stopPipe_[1], &byte, 1);
    // The byte in the pipe wakes poll(). The descriptors are closed only after the join, as the
    // thread uses them until it ends.
    watcher_.join();
    ::close(inotifyFd_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
    inotifyFd_ = stopPipe_[0] = stopPipe_[1] = -1;
}

// MARK: - Fake

FakeCloudKeyValueStore::FakeCloudKeyValueStore(NotificationCenter& center) : center_(center) {}

std::optional<PropertyValue> FakeCloudKeyValueStore::objectForKey(std::string_view key) const {
    std::lock_guard guard(mutex_);
    if (auto it = values_.find(key); it != values_.end()) return it->second;
    return std::nullopt;
}

void FakeCloudKeyValueStore::set(const PropertyValue& value, std::string_view key) {
    std::lock_guard guard(mutex_);
    values_.insert_or_assign(std::string(key), value);
    written_.emplace_back(key);
}

// Recorded even when the key was absent, since the record is of calls, not of changes.
void FakeCloudKeyValueStore::removeObjectForKey(std::string_view key) {
    std::lock_guard guard(mutex_);
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    written_.emplace_back(key);
}

PropertyDictionary FakeCloudKeyValueStore::dictionaryRepresentation() const {
    std::lock_guard guard(mutex_);
    return values_;
}

bool FakeCloudKeyValueStore::synchronize() {
    std::lock_guard guard(mutex_);
    ++synchronizeCount_;
    return true;
}

void FakeCloudKeyValueStore::setQuietly(const PropertyValue& value, std::string_view key) {
    std::lock_guard guard(mutex_);
    values_.insert_or_assign(std::string(key), value);
}

// Lists the keys as given, without comparing values, and posts even when there are none. A key in
// both arguments ends up removed and is listed twice.
void FakeCloudKeyValueStore::simulateExternalChange(const PropertyDictionary& changed,
                                                    const std::vector<std::string>& removed) {
    std::vector<std::string> keys;
    {
        std::lock_guard guard(mutex_);
        for (const auto& [k, v] : changed) {
            values_.insert_or_assign(k, v);
            keys.push_back(k);
        }
        for (const auto& k : removed) {
            values_.erase(k);
            keys.push_back(k);
        }
    }
    center_.post(changeNotification(this, keys));
}

int FakeCloudKeyValueStore::synchronizeCount() const {
    std::lock_guard guard(mutex_);
    return synchronizeCount_;
}

std::vector<std::string> FakeCloudKeyValueStore::writtenKeys() const {
    std::lock_guard guard(mutex_);
    return written_;
}

void FakeCloudKeyValueStore::clearRecord() {
    std::lock_guard guard(mutex_);
    written_.clear();
    synchronizeCount_ = 0;
}

} // namespace foundation
