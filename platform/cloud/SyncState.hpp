#pragma once
// The synchronisation engine's own bookkeeping, in a SQLite file of its own (never in a synced
// folder): per zone the record fields as the cloud last had them (the "shadow" a local row is
// compared with to find what changed), the fetched records the rows could not take (set aside, to
// be stored again later), the change token and the zone's identity. Used on the engine's thread
// only.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/database/Database.hpp"
#include "platform/foundation/PropertyValue.hpp"
#include "platform/foundation/Result.hpp"

namespace cloud {

class SyncState {
  public:
    using Outcome = database::Database::Outcome;
    using Shadow = std::map<std::string, foundation::PropertyDictionary>;

    static foundation::Result<std::unique_ptr<SyncState>, database::DatabaseError>
    open(const std::filesystem::path& file);

    // The shadow of a zone, read once and kept.
    const Shadow& shadow(const std::string& zone);
    // The fetched records of a zone set aside (whole cloud records by name), read once and kept.
    const Shadow& setAside(const std::string& zone);
    std::optional<std::string> value(const std::string& key);

    // One transaction: records set, records removed, and values set (an empty value removes).
    struct Change {
        Shadow set;
        std::vector<std::string> removed;
        bool clear = false; // forget the whole shadow first
        std::map<std::string, std::string> values;
        // Fetched records set aside, and set-aside records no longer waiting.
        Shadow setAside;
        std::vector<std::string> released;
    };
    Outcome commit(const std::string& zone, const Change& change);

  private:
    explicit SyncState(std::shared_ptr<database::Database> database);
    Shadow& loadShadow(const std::string& zone);
    Shadow& loadSetAside(const std::string& zone);
    // A zone's records of a table, read once into `kept`.
    Shadow& load(std::map<std::string, Shadow>& kept, const char* query, const std::string& zone);

    std::shared_ptr<database::Database> database_;
    std::map<std::string, Shadow> shadows_;
    std::map<std::string, Shadow> setAside_;
};

} // namespace cloud
