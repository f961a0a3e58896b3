/*
 * Stores settings as serialized text in a one-table SQLite file that several processes may have
 * open, or in memory when the file cannot be used. A read looks at values waiting to be written,
 * then the cache, the table and last the registered defaults. set() and removeObjectForKey()
 * commit before they return; setSoon() leaves the value for a queued synchronize(), which commits
 * all waiting values in one transaction. A change watch tells when another connection has
 * committed, and the cache is then dropped. mutex_ guards the connection, the cache and the
 * waiting values; observers are called after it is released.
 */
#include "platform/foundation/Defaults.hpp"

#include <cerrno>
#include <charconv>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

#include <sqlite3.h>

#include "platform/foundation/Console.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/SerialQueue.hpp"
#include "platform/foundation/WalChangeWatch.hpp"

namespace foundation {
namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 10000;
// Keys a program reads are few; a store read with ever new keys starts its cache afresh.
constexpr std::size_t kCacheLimit = 4096;
// SQLite's own threshold for folding the log back into the database.
constexpr int kCheckpointFrames = 1000;

// The shortest text that reads back as the same double, whatever the locale: 0.1 gives "0.1" and
// 3.0 gives "3". It needs far less than 64 characters.
std::string numberText(double d) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, r.ptr);
}

} // namespace

Defaults::Defaults(fs::path file) : file_(std::move(file)) {
    // Queued jobs hold writer_ instead of this object, and find the store through this pointer
    // until the destructor clears it.
    writer_->store = this;
    bool ok = false;
    std::string reason = "no file";
    // An empty path, which openSuite() passes for a name it refuses, goes straight to the store in
    // memory with the reason "no file".
    if (!file_.empty()) {
        // Create the file ourselves so that it (and SQLite's side files, which copy its mode) stay private.
        auto made = paths::createDirectories(file_.parent_path());
        if (made.isSuccess()) made = files::makePrivateFile(file_);
        if (made.isFailure()) {
            reason = made.error().message();
        } else {
            // NOMUTEX turns off SQLite's own locking of the connection, so once the object is
            // shared, each use of db_ and its statements needs mutex_.
            ok = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
                 SQLITE_OK;
        }
    }
    if (ok) {
        // Statements wait up to ten seconds for another connection's lock before they fail as
        // busy.
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // Switching to WAL does not wait for a busy database, so processes opening the file at the
        // same moment take turns through a lock file.
        fs::path lockPath = file_;
        lockPath += ".lock";
        int lock = files::openPrivate(lockPath);
        if (lock >= 0) {
            while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
        ok = exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=NORMAL") &&
             exec("CREATE TABLE IF NOT EXISTS defaults(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
                  "WITHOUT ROWID");
        if (lock >= 0) ::close(lock);
    }
    if (!ok) {
        // The message belongs to the connection, so it is read before the close. A failed open can
        // still leave a handle, which has to be closed as well.
        if (db_) reason = sqlite3_errmsg(db_);
        console::print("Defaults: cannot open " + file_.string() + " (" + reason +
                       "); settings stay in memory");
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        exec("CREATE TABLE IF NOT EXISTS defaults(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
             "WITHOUT ROWID");
    }
    persistent_ = ok;
    if (ok) {
        changes_ = std::make_unique<WalChangeWatch>(db_);
        // Without a valid watch nothing is cached, and each read of a value that is not pending
        // goes to the table.
        if (!changes_->isValid()) changes_.reset();
        sqlite3_wal_hook(db_, walCommitted, this);
    }
    // Prepared only now because a statement that names a table cannot be prepared before the table
    // exists.
    sqlite3_prepare_v3(db_, "SELECT value FROM defaults WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                       &select_, nullptr);
    sqlite3_prepare_v3(db_,
                       "INSERT INTO defaults(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value "
                       "= excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    sqlite3_prepare_v3(db_, "DELETE FROM defaults WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &remove_,
                       nullptr);
    sqlite3_prepare_v3(db_, "SELECT key, value FROM defaults", -1, SQLITE_PREPARE_PERSISTENT, &all_, nullptr);
    // Prepared once: a write's own statements cost less than parsing these each time.
    sqlite3_prepare_v3(db_, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin_, nullptr);
    sqlite3_prepare_v3(db_, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit_, nullptr);
    sqlite3_prepare_v3(db_, "ROLLBACK", -1, SQLITE_PREPARE_PERSISTENT, &rollback_, nullptr);
}

Defaults::~Defaults() {
    {
        // Waits for a queued write that is running.
        std::lock_guard guard(writer_->mutex);
        writer_->store = nullptr;
    }
    // With the pointer cleared no queued job will write any more, so values still waiting are
    // written here.
    synchronize();
    changes_.reset();
    // Statements go before the connection: sqlite3_close() refuses to close one that still has
    // any.
    for (auto* s : {select_, upsert_, remove_, all_, begin_, commit_, rollback_})
        sqlite3_finalize(s);
    sqlite3_close(db_);
}

// SQLite calls this after a commit that added to the log, with the number of frames now in it. The
// flag tells write() that its commit did so. At 999 frames nothing more happens; at 1000 a passive
// checkpoint runs, which does not wait for readers or writers.
int Defaults::walCommitted(void* self, sqlite3* db, const char* name, int frames) {
    static_cast<Defaults*>(self)->committedFrames_ = true;
    // A hook of our own replaces SQLite's automatic checkpoint, which does the same.
    if (frames >= kCheckpointFrames)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

bool Defaults::exec(const char* sql) const {
    char* error = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    sqlite3_free(error);
    return rc == SQLITE_OK;
}

// Runs the text itself when the statement could not be prepared. The reset readies the statement
// for its next use, also after a failure.
bool Defaults::control(sqlite3_stmt* statement, const char* sql) const {
    if (!statement) return exec(sql);
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

fs::path Defaults::standardFile() {
    return paths::programDirectory() / "Library" / "Preferences" / "standard.defaults.sqlite";
}

fs::path Defaults::suiteFile(std::string_view suiteName) {
    return paths::appGroupContainer(suiteName) / "Library" / "Preferences" /
           (std::string(suiteName) + ".defaults.sqlite");
}

std::shared_ptr<Defaults> Defaults::openStandard() {
    return std::make_shared<Defaults>(standardFile());
}

std::shared_ptr<Defaults> Defaults::openSuite(std::string_view suiteName) {
    // The name becomes part of a path, so one that is not a plain component gets a store in memory
    // instead of a file.
    if (!paths::isSafeComponent(suiteName)) return std::make_shared<Defaults>(fs::path());
    return std::make_shared<Defaults>(suiteFile(suiteName));
}

// Answers whether a value read now may be cached. False means that changes by other connections
// would go unnoticed.
bool Defaults::dropCacheIfChanged() const {
    // A store in memory changes only through this object, whose writes drop what they replace.
    if (!persistent_) return true;
    if (!changes_) return false;
    if (changes_->changedSinceLastLook()) cache_.clear();
    return true;
}

std::optional<PropertyValue> Defaults::storedValue(std::string_view key) const {
    std::lock_guard guard(mutex_);
    if (auto it = pending_.find(key); it != pending_.end()) return it->second;
    const bool keep = dropCacheIfChanged();
    // An absent key is cached too, as an empty optional, so asking for it again costs no query.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    sqlite3_reset(select_);
    // SQLITE_STATIC means that SQLite does not copy the key, which is sound only because the
    // binding is cleared before this method returns.
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<PropertyValue> out;
    if (sqlite3_step(select_) == SQLITE_ROW) {
        // The text is valid only until the statement is reset, so it is parsed first. Text that
        // does not parse counts as no value.
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
        int length = sqlite3_column_bytes(select_, 0);
        if (text) out = PropertyValue::parse(std::string_view(text, static_cast<std::size_t>(length)));
    }
    // Ends the read. A statement left open would hold on to its view of the database and keep
    // checkpoints from finishing.
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    if (keep) {
        if (cache_.size() >= kCacheLimit) cache_.clear();
        cache_.emplace(std::string(key), out);
    }
    return out;
}

// The two mutexes are taken one after the other, never together. A stored value hides the
// registered one even if their types differ.
std::optional<PropertyValue> Defaults::objectForKey(std::string_view key) const {
    if (auto v = storedValue(key)) return v;
    std::lock_guard guard(registeredMutex_);
    if (auto it = registered_.find(key); it != registered_.end()) return it->second;
    return std::nullopt;
}

bool Defaults::boolForKey(std::string_view key) const {
    auto v = objectForKey(key);
    // No value and a value without a boolean form both give false; the number readers below answer
    // 0 in the same way.
    return v ? v->boolValue().value_or(false) : false;
}

std::int64_t Defaults::integerForKey(std::string_view key) const {
    auto v = objectForKey(key);
    return v ? v->integerValue().value_or(0) : 0;
}

double Defaults::doubleForKey(std::string_view key) const {
    auto v = objectForKey(key);
    return v ? v->doubleValue().value_or(0.0) : 0.0;
}

float Defaults::floatForKey(std::string_view key) const {
    return static_cast<float>(doubleForKey(key));
}

// Scalars are turned into text: true gives "1", the integer 7 gives "7" and the real 0.5 gives
// "0.5". Lists, dictionaries, data and dates give nothing unless they have a string form.
std::optional<std::string> Defaults::stringForKey(std::string_view key) const {
    auto v = objectForKey(key);
    if (!v) return std::nullopt;
    if (auto s = v->string()) return *s;
    if (v->isBool()) return std::string(*v->boolValue() ? "1" : "0");
    if (v->isInteger()) return std::to_string(*v->integerValue());
    if (v->isReal()) return numberText(*v->doubleValue());
    return std::nullopt;
}

std::optional<std::vector<std::string>> Defaults::stringArrayForKey(std::string_view key) const {
    auto v = objectForKey(key);
    return v ? v->stringList() : std::nullopt;
}

std::optional<PropertyList> Defaults::arrayForKey(std::string_view key) const {
    auto v = objectForKey(key);
    if (v && v->list()) return *v->list();
    return std::nullopt;
}

std::optional<PropertyDictionary> Defaults::dictionaryForKey(std::string_view key) const {
    auto v = objectForKey(key);
    if (v && v->dictionary()) return *v->dictionary();
    return std::nullopt;
}

std::optional<Data> Defaults::dataForKey(std::string_view key) const {
    auto v = objectForKey(key);
    if (v && v->data()) return *v->data();
    return std::nullopt;
}

std::optional<Date> Defaults::dateForKey(std::string_view key) const {
    auto v = objectForKey(key);
    return v ? v->date() : std::nullopt;
}

// The waiting value has to go, as reads look there first and the next synchronize() would write it
// over this one.
bool Defaults::write(std::string_view key, const std::optional<PropertyValue>& value) {
    std::lock_guard guard(mutex_);
    // A value set for later is replaced by this one.
    if (auto it = pending_.find(key); it != pending_.end()) pending_.erase(it);
    // A null pointer in a Change stands for removal. The Change only refers to the caller's key
    // and value, which outlive the call.
    return write({Change{key, value ? &*value : nullptr}});
}

// Expects the caller to hold mutex_. The changes form one transaction, so either all of them are
// stored or none.
bool Defaults::write(const std::vector<Change>& changes) {
    auto failed = [&] {
        std::string keys;
        for (const auto& c : changes)
            keys += (keys.empty() ? "" : ", ") + std::string(c.key);
        console::print("Defaults: cannot write " + keys + " (" + sqlite3_errmsg(db_) + ")");
        return false;
    };
    // IMMEDIATE takes the write lock at the start, so any waiting for another writer happens here
    // and not halfway through the changes.
    if (!control(begin_, "BEGIN IMMEDIATE")) return failed();
    // The write lock keeps other connections from committing until ours is done: what they
    // committed before is dropped now, so that the look after our commit can tell ours apart.
    if (changes_ && changes_->changedSinceLastLook()) cache_.clear();
    int rc = SQLITE_DONE;
    for (const auto& c : changes) {
        sqlite3_stmt* statement = c.value ? upsert_ : remove_;
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
        // Bound without a copy, so it must live until the bindings are cleared at the end of this
        // round.
        std::string text;
        if (c.value) {
            text = c.value->serialize();
            sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (rc != SQLITE_DONE) break;
    }
    // Cleared just before COMMIT, during which the hook may set it. It stays false when the
    // transaction changed nothing, as when an absent key is removed.
    committedFrames_ = false;
    if (rc != SQLITE_DONE || !control(commit_, "COMMIT")) {
        // Reported before the rollback, which would replace the connection's error message with
        // its own.
        failed();
        control(rollback_, "ROLLBACK");
        return false;
    }
    // Our own commit leaves the other keys' values as they were; a commit of another connection
    // right after it drops them all. The keys written are read again from the table.
    if (changes_ &&
        (committedFrames_ ? changes_->changedBeyondOwnCommit() : changes_->changedSinceLastLook()))
        cache_.clear();
    for (const auto& c : changes)
        if (auto it = cache_.find(c.key); it != cache_.end()) cache_.erase(it);
    return true;
}

// Calls made before the queued job runs share that job: three in a row queue one write, with the
// latest value of each key. Observers hear of the value at once, before it is in the file.
void Defaults::setSoon(const PropertyValue& value, std::string_view key) {
    bool queue = false;
    {
        std::lock_guard guard(mutex_);
        pending_.insert_or_assign(std::string(key), value);
        // A store in memory is read only through this object, which reads its pending values
        // first: nothing to write until it is synchronized.
        queue = persistent_ && !std::exchange(writeQueued_, true);
    }
    if (queue) {
        // The job keeps writer_ alive, not the store. It holds the writer's mutex while it writes,
        // so the destructor waits for it; a job that runs later finds a null pointer and does
        // nothing.
        SerialQueue::global().async([writer = writer_] {
            std::lock_guard guard(writer->mutex);
            if (writer->store) writer->store->synchronize();
        });
    }
    notify(key);
}

void Defaults::synchronize() {
    std::lock_guard guard(mutex_);
    // Cleared even when nothing is waiting, so that the next setSoon() queues a job again.
    writeQueued_ = false;
    if (pending_.empty()) return;
    // The changes point into pending_, which cannot change meanwhile because mutex_ is held
    // throughout.
    std::vector<Change> changes;
    changes.reserve(pending_.size());
    for (const auto& [key, value] : pending_)
        changes.push_back({key, &value});
    // Values that cannot be written stay set for this object's reads, and go with the next write.
    if (write(changes)) pending_.clear();
}

void Defaults::set(const PropertyValue& value, std::string_view key) {
    // Observers are told only of a value that was committed.
    if (write(key, value)) notify(key);
}

void Defaults::removeObjectForKey(std::string_view key) {
    if (write(key, std::nullopt)) notify(key);
}

// The list is copied under its lock and called outside it, so a callback may add observers or
// change settings without deadlock.
void Defaults::notify(std::string_view key) {
    std::optional<Observers> list;
    {
        std::lock_guard guard(observersMutex_);
        if (auto it = observers_.find(key); it != observers_.end() && it->second.count() > 0)
            list = it->second;
    }
    if (!list) return;
    std::string name(key);
    // Read afresh, not passed in: after a removal the observers get the registered default, or
    // nothing if there is none.
    list->notify(name, objectForKey(key));
}

// These values stay in memory and are never written to the table. Registering a key again replaces
// its earlier default, and observers are not told.
void Defaults::registerDefaults(const PropertyDictionary& defaults) {
    std::lock_guard guard(registeredMutex_);
    for (const auto& [k, v] : defaults)
        registered_.insert_or_assign(k, v);
}

// Layers are laid over each other from weakest to strongest. Registered {a:1, b:1}, table {b:2,
// c:2} and waiting {c:3} give {a:1, b:2, c:3}.
PropertyDictionary Defaults::dictionaryRepresentation() const {
    PropertyDictionary out;
    {
        std::lock_guard guard(registeredMutex_);
        out = registered_;
    }
    std::lock_guard guard(mutex_);
    sqlite3_reset(all_);
    while (sqlite3_step(all_) == SQLITE_ROW) {
        auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all_, 1));
        int length = sqlite3_column_bytes(all_, 1);
        if (!key || !text) continue;
        if (auto v = PropertyValue::parse(std::string_view(text, static_cast<std::size_t>(length))))
            out.insert_or_assign(key, std::move(*v));
    }
    sqlite3_reset(all_);
    for (const auto& [key, value] : pending_)
        out.insert_or_assign(key, value);
    return out;
}

ObservationToken Defaults::observe(std::string key, ChangeCallback callback) {
    std::lock_guard guard(observersMutex_);
    return observers_[std::move(key)].add(std::move(callback));
}

} // namespace foundation
