#pragma once
// One connection to a SQLite database file: a private file (0600, folder 0700) in WAL mode with a
// busy timeout, its schema versioned with `PRAGMA user_version` and brought up to date by a
// migration step when opened, statements prepared once and bound by position, and every write
// inside one `BEGIN IMMEDIATE` transaction that commits whole or rolls back.
//
// Threads: a connection belongs to one thread at a time; a thread that needs the file opens its
// own connection. Commits that change rows are announced through the file's `ChangeHub`, which
// every connection of the process to that file shares.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/database/ChangeHub.hpp"
#include "platform/database/DatabaseError.hpp"
#include "platform/database/Statement.hpp"
#include "platform/foundation/Result.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace database {

class Database {
  public:
    using Outcome = foundation::Result<foundation::Unit, DatabaseError>;

    struct Schema {
        // The version the code expects; a file of a newer version is not opened.
        int version = 1;
        // Brings a file from `fromVersion` (0 for a new file) to `version`; runs inside the
        // opening transaction, so a failed step leaves the file as it was.
        std::function<Outcome(Database& db, int fromVersion)> migrate;
    };

    static foundation::Result<std::shared_ptr<Database>, DatabaseError>
    open(const std::filesystem::path& file, const Schema& schema);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const std::shared_ptr<ChangeHub>& changeHub() const { return hub_; }

    // One use of the statement of `sql`, prepared on first use and kept.
    foundation::Result<Statement, DatabaseError> statement(std::string_view sql);
    // Runs statements without parameters (schema changes, pragmas).
    Outcome execute(std::string_view sql);

    // Runs `body` in one write transaction. The transaction commits when `body` succeeds and
    // rolls back when it fails or throws; the file's observers hear of a commit that changed rows.
    Outcome write(const std::function<Outcome(Database& db)>& body);
    bool isInTransaction() const;

    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    // "ok", or what `PRAGMA integrity_check` found.
    std::string integrityCheck();

  private:
    Database(std::filesystem::path path, sqlite3* db, std::shared_ptr<ChangeHub> hub);
    Outcome migrate(const Schema& schema);
    DatabaseError lastError() const;

    std::filesystem::path path_;
    sqlite3* db_;
    std::shared_ptr<ChangeHub> hub_;
    // Looked up by the caller's text without copying it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> statements_;
};

} // namespace database
