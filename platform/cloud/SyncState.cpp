/*
 * Keeps the engine's bookkeeping in SQLite: per zone, the shadow and the fetched records set
 * aside, plus key-value state shared by all zones. A zone's records are read from the database on
 * first use and answered from memory afterwards, while state values are queried each time. Changes
 * go through commit, which writes the database first and touches the memory copies only when that
 * succeeded, so the two do not drift apart.
 */
#include "platform/cloud/SyncState.hpp"

#include <tuple>

namespace cloud {

using database::Database;
using database::DatabaseError;

namespace {

// Steps build on each other: a new file (version 0) gets the version 1 tables and then falls
// through to the version 2 step, while a version 1 file gets only the latter. A further version
// needs its own step here and a higher number in syncStateSchema.
Database::Outcome migrateSyncState(Database& db, int fromVersion) {
    if (fromVersion == 0) {
        auto made = db.execute(R"sql(
            CREATE TABLE shadow(zone TEXT NOT NULL, recordName TEXT NOT NULL, fields TEXT NOT NULL,
                                PRIMARY KEY(zone, recordName));
            CREATE TABLE state(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);
        )sql");
        if (!made) return made;
    }
    // Version 2: fetched records the rows could not take, kept until they can.
    if (fromVersion <= 1)
        return db.execute(R"sql(
            CREATE TABLE setAside(zone TEXT NOT NULL, recordName TEXT NOT NULL, fields TEXT NOT NULL,
                                  PRIMARY KEY(zone, recordName));
        )sql");
    return Database::Outcome::failure({1, "unknown schema version " + std::to_string(fromVersion)});
}

const Database::Schema& syncStateSchema() {
    static const Database::Schema schema{2, migrateSyncState};
    return schema;
}

// The records a query of the shadow or the set-aside table answers for a zone.
SyncState::Shadow loadRecords(Database& database, const char* sql, const std::string& zone) {
    SyncState::Shadow records;
    auto query = database.statement(sql);
    if (!query) return records;
    // SQLite counts bound parameters from 1 but result columns from 0.
    query.value().bindText(1, zone);
    for (auto row = query.value().step(); row && row.value(); row = query.value().step()) {
        auto name = query.value().text(0);
        auto fields = query.value().text(1);
        // A row without a name or with fields that do not parse is left out, and the others still
        // load. In the shadow such a record then counts as one the cloud never had, so a live row
        // of that name is sent in full.
        if (!name || !fields) continue;
        if (auto parsed = foundation::parseDictionary(*fields))
            records.emplace(std::string(*name), std::move(*parsed));
    }
    return records;
}

} // namespace

foundation::Result<std::unique_ptr<SyncState>, DatabaseError>
SyncState::open(const std::filesystem::path& file) {
    using R = foundation::Result<std::unique_ptr<SyncState>, DatabaseError>;
    auto database = Database::open(file, syncStateSchema());
    if (!database) return R::failure(database.error());
    return R::success(std::unique_ptr<SyncState>(new SyncState(database.value())));
}

SyncState::SyncState(std::shared_ptr<Database> database) : database_(std::move(database)) {}

// The reference points into the kept map, so a later commit for the zone changes what it shows;
// copy it if the earlier state is needed.
const SyncState::Shadow& SyncState::shadow(const std::string& zone) {
    return loadShadow(zone);
}

SyncState::Shadow& SyncState::loadShadow(const std::string& zone) {
    return load(shadows_, "SELECT recordName, fields FROM shadow WHERE zone = ?1", zone);
}

const SyncState::Shadow& SyncState::setAside(const std::string& zone) {
    return loadSetAside(zone);
}

SyncState::Shadow& SyncState::loadSetAside(const std::string& zone) {
    return load(setAside_, "SELECT recordName, fields FROM setAside WHERE zone = ?1", zone);
}

SyncState::Shadow& SyncState::load(std::map<std::string, Shadow>& kept, const char* query,
                                   const std::string& zone) {
    // Whether the zone's entry is new decides about the query, not whether it holds records, so a
    // zone with none is also read just once. Entries of a std::map do not move, so references
    // handed out for one zone survive the loading of another.
    auto [it, added] = kept.try_emplace(zone);
    if (added) it->second = loadRecords(*database_, query, zone);
    return it->second;
}

std::optional<std::string> SyncState::value(const std::string& key) {
    auto query = database_->statement("SELECT value FROM state WHERE key = ?1");
    if (!query) return std::nullopt;
    query.value().bindText(1, key);
    auto row = query.value().step();
    // A failed step and a missing key both answer none.
    if (!row || !row.value()) return std::nullopt;
    if (auto text = query.value().text(0)) return std::string(*text);
    return std::nullopt;
}

SyncState::Outcome SyncState::commit(const std::string& zone, const Change& change) {
    // Both copies are loaded before the write, and the references are used again after it to apply
    // the same change in memory.
    Shadow& shadow = loadShadow(zone);
    Shadow& setAside = loadSetAside(zone);
    auto outcome = database_->write([&](Database& db) -> Outcome {
        // Prepares, binds and runs one statement; the first failure is returned from the write's
        // callback, and the statements after it are not run.
        auto run = [&](std::string_view sql, auto bind) -> Outcome {
            auto statement = db.statement(sql);
            if (!statement) return Outcome::failure(statement.error());
            bind(statement.value());
            return statement.value().run();
        };
        // The records of a table (shadow or setAside) removed, then those set.
        auto update = [&](std::string_view remove, std::string_view set,
                          const std::vector<std::string>& removed, const Shadow& records) -> Outcome {
            // Removals run before sets, so a name in both lists ends up stored with its new
            // fields.
            for (const auto& name : removed)
                if (auto r = run(remove, [&](auto& s) { s.bindText(1, zone).bindText(2, name); }); !r)
                    return r;
            for (const auto& [name, fields] : records)
                if (auto r = run(set,
                                 [&](auto& s) {
                                     s.bindText(1, zone).bindText(2, name).bindText(
                                         3, foundation::serializeDictionary(fields));
                                 });
                    !r)
                    return r;
            return Outcome::success({});
        };
        // Clearing empties the zone's shadow only; records set aside and state values stay. As it
        // comes first, clear together with set replaces the whole shadow of the zone.
        if (change.clear)
            if (auto r = run("DELETE FROM shadow WHERE zone = ?1", [&](auto& s) { s.bindText(1, zone); }); !r)
                return r;
        if (auto r = update("DELETE FROM shadow WHERE zone = ?1 AND recordName = ?2",
                            "INSERT OR REPLACE INTO shadow(zone, recordName, fields) VALUES (?1, ?2, ?3)",
                            change.removed, change.set);
            !r)
            return r;
        if (auto r = update("DELETE FROM setAside WHERE zone = ?1 AND recordName = ?2",
                            "INSERT OR REPLACE INTO setAside(zone, recordName, fields) VALUES (?1, ?2, ?3)",
                            change.released, change.setAside);
            !r)
            return r;
        // State keys carry no zone, so callers must make them distinct themselves. An empty value
        // deletes its key, after which value() answers none instead of an empty string.
        for (const auto& [key, value] : change.values) {
            auto r = value.empty()
                         ? run("DELETE FROM state WHERE key = ?1", [&](auto& s) { s.bindText(1, key); })
                         : run("INSERT OR REPLACE INTO state(key, value) VALUES (?1, ?2)",
                               [&](auto& s) { s.bindText(1, key).bindText(2, value); });
            if (!r) return r;
        }
        return Outcome::success({});
    });
    // After a failed write the memory copies stay as they were, so the next plan is worked out
    // from the old shadow.
    if (!outcome) return outcome;
    if (change.clear) shadow.clear();
    // Repeats in memory what the statements did, in the same order: clear, then removals, then
    // sets. With removed {a} and set {a: new fields}, both the table and the copy end up holding
    // a. The tuples hold pointers, so the loop changes the kept maps themselves and not copies.
    for (auto [records, removed, set] : {std::tuple{&shadow, &change.removed, &change.set},
                                         std::tuple{&setAside, &change.released, &change.setAside}}) {
        for (const auto& name : *removed)
            records->erase(name);
        for (const auto& [name, fields] : *set)
            records->insert_or_assign(name, fields);
    }
    return outcome;
}

} // namespace cloud
