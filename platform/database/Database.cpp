#include "platform/database/Database.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

#include <sqlite3.h>

#include "platform/foundation/Files.hpp"
#include "platform/foundation/WalChangeWatch.hpp"

namespace database {
namespace fs = std::filesystem;
using foundation::Unit;

namespace {

constexpr int kBusyTimeoutMs = 10000;
// SQLite's own automatic checkpoint size, which the connection's log hook takes over.
constexpr int kCheckpointFrames = 1000;
constexpr long long kCacheKiB = 64LL << 10;

DatabaseError errorOf(sqlite3* db) {
    return DatabaseError{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
}

// Holds an exclusive lock on `<file>.lock` while alive: switching a new file to WAL does not wait
// on a busy database, so connections that open a new file at the same moment take turns.
class OpeningLock {
  public:
    explicit OpeningLock(const fs::path& file) {
        fs::path lock = file;
        lock += ".lock";
        fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~OpeningLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpeningLock(const OpeningLock&) = delete;
    OpeningLock& operator=(const OpeningLock&) = delete;

  private:
    int fd_ = -1;
};

} // namespace

foundation::Result<std::shared_ptr<Database>, DatabaseError> Database::open(const fs::path& file,
                                                                            const Schema& schema) {
    using R = foundation::Result<std::shared_ptr<Database>, DatabaseError>;
    if (file.empty() || (file.has_parent_path() && !foundation::paths::ensureDirectory(file.parent_path())))
        return R::failure({SQLITE_CANTOPEN, "cannot create the folder of " + file.string()});
    // Create the file ourselves so that it, and the side files SQLite gives its mode, stay private.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return R::failure({SQLITE_CANTOPEN, "cannot create " + file.string()});
    ::close(fd);

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        DatabaseError error = db ? errorOf(db) : DatabaseError{SQLITE_NOMEM, "out of memory"};
        sqlite3_close(db);
        return R::failure(std::move(error));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    std::shared_ptr<Database> database(new Database(file, db, ChangeHub::forFile(file)));
    // Not deterministic, so it runs for every row; direct only, so no trigger or view a file
    // carries can reach the program's callbacks.
    if (sqlite3_create_function_v2(db, "each_row", -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, &database->sink_,
                                   &Database::eachRowFunction, nullptr, nullptr, nullptr) != SQLITE_OK)
        return R::failure(errorOf(db));

    {
        OpeningLock lock(file);
        auto mode = database->statement("PRAGMA journal_mode=WAL");
        if (!mode) return R::failure(mode.error());
        auto row = mode.value().step();
        if (!row) return R::failure(row.error());
        if (!row.value() || mode.value().text(0) != "wal")
            return R::failure({SQLITE_CANTOPEN, "the file cannot use write-ahead logging"});
    }
    // Committed transactions survive a crash of the process; after a power loss the last few may
    // roll back, but the file stays consistent.
    if (auto r = database->execute("PRAGMA synchronous=NORMAL"); !r) return R::failure(r.error());
    // Pages read stay in the connection's cache, so a scan of years of records reads the file
    // once rather than at every scan. The cache grows only as pages are read. No read-only mapping
    // of the file: a read error through one (a file shrunk by another process, a failing disk)
    // ends the process with a bus error instead of returning an error.
    if (auto r = database->execute("PRAGMA cache_size=" + std::to_string(-kCacheKiB)); !r)
        return R::failure(r.error());
    if (auto r = database->migrate(schema); !r) return R::failure(r.error());
    // The index is mapped by the reads above.
    database->watch_ = std::make_unique<foundation::WalChangeWatch>(db);
    sqlite3_wal_hook(db, &Database::walCommitted, database.get());
    return R::success(std::move(database));
}

int Database::walCommitted(void* self, sqlite3* db, const char* name, int frames) {
    static_cast<Database*>(self)->committedFrames_ = true;
    // A hook of our own replaces SQLite's automatic checkpoint, which does the same.
    if (frames >= kCheckpointFrames)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

std::optional<std::int64_t> Database::dataVersion() {
    auto query = statement("PRAGMA data_version");
    if (!query) return std::nullopt;
    auto row = query.value().step();
    if (!row || !row.value()) return std::nullopt;
    return query.value().integer(0);
}

bool Database::committedElsewhere() {
    if (!watch_ || !watch_->isValid()) {
        const auto version = dataVersion();
        const bool changed = lookedDataVersion_ && version != lookedDataVersion_;
        lookedDataVersion_ = version;
        return changed;
    }
    const std::uint32_t now = watch_->transactionCounter();
    const auto seen = std::exchange(lookedCounter_, now);
    if (!seen || now == *seen) return false;
    // A counter gone back (the log made anew) or moved far: taken for a change.
    constexpr std::uint32_t kLongestWalk = 4096;
    if (now < *seen || now - *seen > kLongestWalk) return true;
    for (std::uint32_t counter = *seen + 1; counter != now + 1; ++counter)
        if (!hub_->isOwnCommit(counter)) return true;
    return false;
}

Database::Database(fs::path path, sqlite3* db, std::shared_ptr<ChangeHub> hub)
    : path_(std::move(path)), db_(db), hub_(std::move(hub)) {}

Database::~Database() {
    watch_.reset();
    for (auto& [sql, statement] : statements_)
        sqlite3_finalize(statement);
    sqlite3_close(db_);
}

foundation::Result<Statement, DatabaseError> Database::statement(std::string_view sql) {
    using R = foundation::Result<Statement, DatabaseError>;
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                               &prepared, nullptr) != SQLITE_OK)
            return R::failure(lastError());
        it = statements_.emplace(std::string(sql), prepared).first;
    }
    return R::success(Statement(it->second));
}

void Database::eachRowFunction(sqlite3_context* context, int count, sqlite3_value** values) {
    RowSink* sink = *static_cast<RowSink**>(sqlite3_user_data(context));
    if (!sink) {
        sqlite3_result_error(context, "each_row runs only inside Database::eachRow", -1);
        return;
    }
    // No exception may cross SQLite's frames: it is kept and thrown again once the step is over.
    try {
        sink->call(sink->context, RowValues(values, count));
    } catch (...) {
        sink->thrown = std::current_exception();
        sqlite3_result_error(context, "the row callback failed", -1);
    }
}

foundation::Result<bool, DatabaseError> Database::visitsRowsUnsorted(std::string_view sql) {
    using R = foundation::Result<bool, DatabaseError>;
    if (auto it = unsorted_.find(sql); it != unsorted_.end()) return R::success(it->second);
    // The program of the statement, one operation a row; a sorter in it sorts the rows after
    // every column (each_row's call among them) is computed.
    const std::string explain = "EXPLAIN " + std::string(sql);
    sqlite3_stmt* program = nullptr;
    if (sqlite3_prepare_v2(db_, explain.c_str(), static_cast<int>(explain.size()), &program, nullptr) !=
        SQLITE_OK)
        return R::failure(lastError());
    bool unsorted = true;
    int rc = SQLITE_ROW;
    while (unsorted && (rc = sqlite3_step(program)) == SQLITE_ROW) {
        const auto* op = reinterpret_cast<const char*>(sqlite3_column_text(program, 1));
        const std::string_view opcode = op ? op : "";
        unsorted = opcode != "SorterOpen" && opcode != "SorterSort" && opcode != "Sort";
    }
    sqlite3_finalize(program);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return R::failure(lastError());
    unsorted_.emplace(std::string(sql), unsorted);
    return R::success(unsorted);
}

Database::Outcome Database::eachRowThrough(std::string_view sql, const std::function<void(Statement&)>& bind,
                                           RowSink& sink) {
    auto unsorted = visitsRowsUnsorted(sql);
    if (!unsorted) return Outcome::failure(unsorted.error());
    if (!unsorted.value())
        return Outcome::failure(
            {SQLITE_MISUSE, "each_row in a query that sorts would see the rows unsorted"});
    auto query = statement(sql);
    if (!query) return Outcome::failure(query.error());
    if (bind) bind(query.value());
    // Nested runs on one connection each hand rows to their own callback.
    RowSink* const outer = std::exchange(sink_, &sink);
    Outcome outcome = query.value().run();
    sink_ = outer;
    if (sink.thrown) std::rethrow_exception(sink.thrown);
    return outcome;
}

Database::Outcome Database::execute(std::string_view sql) {
    char* message = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return Outcome::success({});
    DatabaseError error{sqlite3_extended_errcode(db_), message ? message : sqlite3_errmsg(db_)};
    sqlite3_free(message);
    return Outcome::failure(std::move(error));
}

Database::Outcome Database::write(const std::function<Outcome(Database& db)>& body) {
    if (isInTransaction()) return Outcome::failure({SQLITE_MISUSE, "a write transaction is already open"});
    if (auto r = execute("BEGIN IMMEDIATE"); !r) return r;
    const auto before = sqlite3_total_changes64(db_);
    // Read while the write lock keeps every other connection from committing: the commit below
    // moves the counter on by exactly one.
    const std::optional<std::uint32_t> counter =
        watch_ && watch_->isValid() ? std::optional(watch_->transactionCounter()) : std::nullopt;
    committedFrames_ = false;
    Outcome outcome = Outcome::success({});
    try {
        outcome = body(*this);
    } catch (...) {
        execute("ROLLBACK");
        throw;
    }
    if (outcome) outcome = execute("COMMIT");
    if (!outcome) {
        // A failed COMMIT may have ended the transaction already.
        if (isInTransaction()) execute("ROLLBACK");
        return outcome;
    }
    if (committedFrames_ && counter) hub_->ownCommit(*counter + 1);
    if (sqlite3_total_changes64(db_) != before) hub_->committed();
    return outcome;
}

bool Database::isInTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

int Database::changes() const {
    return sqlite3_changes(db_);
}

std::string Database::integrityCheck() {
    auto query = statement("PRAGMA integrity_check");
    if (!query) return query.error().message;
    std::string found;
    for (auto row = query.value().step(); row && row.value(); row = query.value().step()) {
        if (!found.empty()) found += '\n';
        found += query.value().text(0).value_or("");
    }
    return found;
}

Database::Outcome Database::migrate(const Schema& schema) {
    if (auto r = execute("BEGIN IMMEDIATE"); !r) return r;
    auto attempt = [&]() -> Outcome {
        int found = 0;
        {
            auto query = statement("PRAGMA user_version");
            if (!query) return Outcome::failure(query.error());
            auto row = query.value().step();
            if (!row) return Outcome::failure(row.error());
            found = static_cast<int>(query.value().integer(0).value_or(0));
        }
        if (found == schema.version) return Outcome::success({});
        if (found > schema.version)
            return Outcome::failure({SQLITE_CANTOPEN, "the file was written by a newer version (schema " +
                                                          std::to_string(found) + ")"});
        if (!schema.migrate) return Outcome::failure({SQLITE_SCHEMA, "no migration for the file's schema"});
        if (auto r = schema.migrate(*this, found); !r) return r;
        // The version is ours, not outside input.
        return execute("PRAGMA user_version=" + std::to_string(schema.version));
    };
    Outcome outcome = attempt();
    if (outcome) outcome = execute("COMMIT");
    if (!outcome && isInTransaction()) execute("ROLLBACK");
    return outcome;
}

DatabaseError Database::lastError() const {
    return errorOf(db_);
}

} // namespace database
