#pragma once
// One connection to a SQLite database file: a private file (0600, folder 0700) in WAL mode with a
// busy timeout, its schema versioned with `PRAGMA user_version` and brought up to date by a
// migration step when opened, statements prepared once and bound by position, and every write
// inside one `BEGIN IMMEDIATE` transaction that commits whole or rolls back.
//
// Threads: a connection belongs to one thread at a time; a thread that needs the file opens its
// own connection. Commits that change rows are announced through the file's `ChangeHub`, which
// every connection of the process to that file shares; commits of other processes are found by
// asking `committedElsewhere`.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "platform/database/ChangeHub.hpp"
#include "platform/database/DatabaseError.hpp"
#include "platform/database/RowValues.hpp"
#include "platform/database/Statement.hpp"
#include "platform/foundation/Result.hpp"

struct sqlite3;
struct sqlite3_context;
struct sqlite3_stmt;
struct sqlite3_value;

namespace foundation {
class WalChangeWatch;
}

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
    // Runs `sql`, a query whose one result column is `each_row(v1, v2, ...)`, and hands each row's
    // values v1, v2, ... to `each(const RowValues&)` in the order the query visits the rows: one
    // call per row, the values read in place (a scan of many rows spends its time in SQLite, not
    // in a call per column and a copy per text). `bind` fills the parameters (may be empty).
    // A query that sorts would visit its rows before sorting them, so one is refused (`misuse`)
    // before any row. An exception thrown by `each` ends the rows and leaves this call.
    template <typename Each>
    Outcome eachRow(std::string_view sql, const std::function<void(Statement&)>& bind, Each&& each) {
        using Callback = std::remove_reference_t<Each>;
        RowSink sink{const_cast<void*>(static_cast<const void*>(std::addressof(each))),
                     [](void* context, const RowValues& row) { (*static_cast<Callback*>(context))(row); },
                     {}};
        return eachRowThrough(sql, bind, sink);
    }

    // Runs statements without parameters (schema changes, pragmas).
    Outcome execute(std::string_view sql);

    // Runs `body` in one write transaction. The transaction commits when `body` succeeds and
    // rolls back when it fails or throws; the file's observers hear of a commit that changed rows.
    Outcome write(const std::function<Outcome(Database& db)>& body);
    bool isInTransaction() const;

    // Whether a connection of another process committed to the file since the last call; the
    // first call only notes where the file stands. A few loads from the shared-memory index, no
    // query (where the index cannot be read, `PRAGMA data_version`, which also counts this
    // process's other connections). Commits of this process's connections are the hub's to tell.
    bool committedElsewhere();

    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    // "ok", or what `PRAGMA integrity_check` found.
    std::string integrityCheck();

  private:
    // Where `each_row` hands the rows of the running `eachRow`.
    struct RowSink {
        void* context;
        void (*call)(void* context, const RowValues& row);
        std::exception_ptr thrown;
    };
    Outcome eachRowThrough(std::string_view sql, const std::function<void(Statement&)>& bind, RowSink& sink);
    // Whether the statement of `sql` visits its rows without sorting them (asked once).
    foundation::Result<bool, DatabaseError> visitsRowsUnsorted(std::string_view sql);
    static void eachRowFunction(sqlite3_context* context, int count, sqlite3_value** values);
    static int walCommitted(void* self, sqlite3* db, const char* name, int frames);
    std::optional<std::int64_t> dataVersion();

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
    std::unordered_map<std::string, bool, TextHash, std::equal_to<>> unsorted_;
    RowSink* sink_ = nullptr;
    // The wal-index header, where the process's commits are told apart from others'.
    std::unique_ptr<foundation::WalChangeWatch> watch_;
    bool committedFrames_ = false; // the last commit wrote to the log
    std::optional<std::uint32_t> lookedCounter_;
    std::optional<std::int64_t> lookedDataVersion_;
};

} // namespace database
