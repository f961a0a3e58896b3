#pragma once
// User-defaults stores: the shared app-group suite and each program's standard store. Backed by
// SQLite (WAL, busy timeout, immediate write transactions), so several processes share a suite
// safely and a write by one is seen by the others on their next read; nothing is cached.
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

struct sqlite3;
struct sqlite3_stmt;

namespace foundation {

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
    // The process's standard store, opened on first use and kept.
    static const std::shared_ptr<Defaults>& standard();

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

    // Merges into the registered defaults (memory only).
    void registerDefaults(const PropertyDictionary& defaults);
    // Registered defaults overlaid by every stored value.
    PropertyDictionary dictionaryRepresentation() const;

    [[nodiscard]] ObservationToken observe(std::string key, ChangeCallback callback);

  private:
    using Observers = ObserverList<const std::string&, const std::optional<PropertyValue>&>;
    std::optional<PropertyValue> storedValue(std::string_view key) const;
    bool write(std::string_view key, const std::optional<PropertyValue>& value);
    void notify(std::string_view key);
    bool exec(const char* sql) const;

    std::filesystem::path file_;
    bool persistent_ = false;
    mutable std::mutex mutex_; // the connection and its statements
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    mutable std::mutex registeredMutex_;
    PropertyDictionary registered_;
    mutable std::mutex observersMutex_;
    std::map<std::string, Observers, std::less<>> observers_;
};

} // namespace foundation
