#pragma once
// User-defaults stores: the shared app-group suite and each program's standard store. Backed by
// SQLite (WAL, busy timeout, immediate write transactions), so several processes share a suite
// safely and a write by one is seen by the others on their next read. Values read are kept in
// memory only while the file is unchanged: every read first looks whether any connection (another
// process, another store object, this one) committed since the last read, through the database's
// wal-index header (WalChangeWatch); when that cannot be watched, every read queries the file.
// Registered defaults live in memory and count as present. Observers of a key hear every write of
// it through this object (also an unchanged value), synchronously on the writing thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Observable.hpp"
#include "platform/foundation/PropertyValue.hpp"
#include "platform/foundation/Shared.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace foundation {

class WalChangeWatch;

class Defaults {
  public:
    using ChangeCallback =
        std::function<void(const std::string& key, const std::optional<PropertyValue>& newValue)>;

    // Opens (creating, mode 0600 in a 0700 folder) the store at `file`. When the file cannot be
    // used the store lives in memory for this process and a console line says so.
    explicit Defaults(std::filesystem::path file);
    ~Defaults();
    Defaults(const Defaults&) = delete;
    Defaults& operator=(const Defaults&) = delete;

    // Where the running program's standard store and a suite live.
    static std::filesystem::path standardFile();
    static std::filesystem::path suiteFile(std::string_view suiteName);
    // Fresh handles on those files (tests build their own after moving VARNEL_HOME).
    static std::shared_ptr<Defaults> openStandard();
    static std::shared_ptr<Defaults> openSuite(std::string_view suiteName);
    // The process's standard store (Shared<Defaults>), opened on first use and kept.
    static std::shared_ptr<Defaults> standard() { return Shared<Defaults>::get(); }
    static std::shared_ptr<Defaults> makeShared() { return openStandard(); }

    const std::filesystem::path& file() const { return file_; }
    bool isPersistent() const { return persistent_; }

    // The stored value, else the registered default; none when the key is absent.
    std::optional<PropertyValue> objectForKey(std::string_view key) const;
    bool isPresent(std::string_view key) const { return objectForKey(key).has_value(); }

    // Typed reads with the stores' conversions: false / 0 / none when absent or not convertible.
    bool boolForKey(std::string_view key) const;
    std::int64_t integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    float floatForKey(std::string_view key) const;
    // A string (a number gives its text form).
    std::optional<std::string> stringForKey(std::string_view key) const;
    // A list whose every element is a string.
    std::optional<std::vector<std::string>> stringArrayForKey(std::string_view key) const;
    std::optional<PropertyList> arrayForKey(std::string_view key) const;
    std::optional<PropertyDictionary> dictionaryForKey(std::string_view key) const;
    std::optional<Data> dataForKey(std::string_view key) const;
    std::optional<Date> dateForKey(std::string_view key) const;

    void set(const PropertyValue& value, std::string_view key);
    void setBool(bool value, std::string_view key) { set(PropertyValue(value), key); }
    void setInteger(std::int64_t value, std::string_view key) { set(PropertyValue(value), key); }
    void setDouble(double value, std::string_view key) { set(PropertyValue(value), key); }
    void setString(std::string_view value, std::string_view key) { set(PropertyValue(value), key); }
    void setStringArray(const std::vector<std::string>& value, std::string_view key) {
        set(PropertyValue(value), key);
    }
    void removeObjectForKey(std::string_view key);
    // Sets the value at once for every read through this object and for its observers, and
    // writes it to the file soon after on the shared background queue, together with whatever
    // else was set so meanwhile: a value that changes at every key press costs the key no wait
    // for the disk, and a burst of changes one write. Other store objects and processes see it
    // once written. A later `set` or removal of the key wins over it. A store in memory keeps the
    // value among those not written until it is synchronized.
    void setSoon(const PropertyValue& value, std::string_view key);
    // Writes at once what `setSoon` set and is not written yet (also done when the store closes).
    void synchronize();

    // Merges into the registered defaults (memory only).
    void registerDefaults(const PropertyDictionary& defaults);
    // Registered defaults overlaid by every stored value.
    PropertyDictionary dictionaryRepresentation() const;

    [[nodiscard]] ObservationToken observe(std::string key, ChangeCallback callback);

  private:
    using Observers = ObserverList<const std::string&, const std::optional<PropertyValue>&>;
    std::optional<PropertyValue> storedValue(std::string_view key) const;
    // Empties the cache when a commit happened since the last look (mutex_ held); answers whether
    // what is read now may be kept.
    bool dropCacheIfChanged() const;
    // One key's new value, or its removal (no value).
    struct Change {
        std::string_view key;
        const PropertyValue* value;
    };
    // Writes the changes in one transaction (mutex_ held).
    bool write(const std::vector<Change>& changes);
    bool write(std::string_view key, const std::optional<PropertyValue>& value);
    // Lets a queued write reach the store while it is open.
    struct Writer {
        std::mutex mutex;
        Defaults* store = nullptr;
    };
    void notify(std::string_view key);
    bool exec(const char* sql) const;
    // Runs a prepared transaction statement (the text when it could not be prepared).
    bool control(sqlite3_stmt* statement, const char* sql) const;
    static int walCommitted(void* self, sqlite3* db, const char* name, int frames);

    std::filesystem::path file_;
    bool persistent_ = false;
    mutable std::mutex mutex_; // the connection and its statements
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::unique_ptr<WalChangeWatch> changes_;
    // Set when a commit of this connection wrote to the log (mutex_ held).
    bool committedFrames_ = false;
    // Values set with setSoon and not written yet, and whether a write of them is queued (mutex_).
    std::map<std::string, PropertyValue, std::less<>> pending_;
    bool writeQueued_ = false;
    std::shared_ptr<Writer> writer_ = std::make_shared<Writer>();
    // Stored values (or their absence) as last read, while no commit happened.
    mutable std::map<std::string, std::optional<PropertyValue>, std::less<>> cache_;
    mutable std::mutex registeredMutex_;
    PropertyDictionary registered_;
    mutable std::mutex observersMutex_;
    std::map<std::string, Observers, std::less<>> observers_;
};

} // namespace foundation
