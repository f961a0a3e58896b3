/*
 * Runs the database layer against real files in temporary folders: opening and migrating,
 * transactions, typed reads, row callbacks, change announcements and a file cut short under a
 * reader. The tests share a `notes` table, opened with `openNotes` and filled with `insertNote`
 * inside `write`, so a commit or rollback shows in what is read back afterwards. The announcement
 * test runs the main loop by hand to decide when deliveries may happen. The truncation test reads
 * in a forked child, so a fatal signal becomes a status to check and does not end the test run.
 */
#include <functional>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/database/Database.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"

using database::Database;
using database::DatabaseError;
using Outcome = Database::Outcome;
namespace fs = std::filesystem;

namespace {

// Keeps only the permission bits: a regular file's 0100600 gives 0600. A path that cannot be
// examined gives 0, which matches none of the modes expected below.
unsigned modeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// A table of notes; `migrations` counts the steps run.
Database::Schema notesSchema(int* migrations = nullptr) {
    return {1, [migrations](Database& db, int from) -> Outcome {
                // Counted before the version check, so a call with an unexpected version is
                // counted as well. The lambda holds the bare pointer, so the counter must outlive
                // the schema.
                if (migrations) ++*migrations;
                if (from != 0) return Outcome::failure({1, "unexpected version"});
                // Two properties of this table carry later tests: UNIQUE lets a repeated text
                // provoke a constraint failure, and the INTEGER PRIMARY KEY is the table's own row
                // order, so `ORDER BY id` needs no sort in either direction.
                return db.execute("CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT NOT NULL UNIQUE)");
            }};
}

// A failed open is recorded as a test failure and gives null, so a caller checks the pointer
// before relying on it.
std::shared_ptr<Database> openNotes(const fs::path& file, int* migrations = nullptr) {
    auto opened = Database::open(file, notesSchema(migrations));
    EXPECT_TRUE(opened) << (opened ? "" : opened.error().message);
    return opened ? opened.value() : nullptr;
}

// Opens no transaction of its own and so joins the caller's. The use of the statement ends on
// return, before the surrounding `write` commits or rolls back.
Outcome insertNote(Database& db, const std::string& text) {
    auto insert = db.statement("INSERT INTO notes(text) VALUES (?1)");
    if (!insert) return Outcome::failure(insert.error());
    insert.value().bindText(1, text);
    return insert.value().run();
}

// Copies each text, since the view does not outlast the next step. A failing step ends the loop
// like the last row does, so an error shows up as a list that is too short.
std::vector<std::string> notes(Database& db) {
    std::vector<std::string> out;
    auto query = db.statement("SELECT text FROM notes ORDER BY id");
    for (auto row = query.value().step(); row && row.value(); row = query.value().step())
        out.emplace_back(*query.value().text(0));
    return out;
}

std::int64_t pragma(Database& db, const std::string& name) {
    auto query = db.statement("PRAGMA " + name);
    query.value().step();
    return query.value().integer(0).value_or(-1);
}

} // namespace

TEST(Database, NewFileIsPrivateInWriteAheadModeAndMigratedOnce) {
    varnel_testing::TempDir dir;
    // The folder `nested` does not exist yet, so opening has to create it, and its mode can be
    // checked along with the file's.
    const fs::path file = dir.path() / "nested" / "notes.sqlite";
    int migrations = 0;
    {
        // This connection lives only in the inner scope; the open after it has to find the version
        // and the row in the file.
        auto db = openNotes(file, &migrations);
        ASSERT_TRUE(db);
        EXPECT_EQ(migrations, 1);
        EXPECT_EQ(modeOf(file), 0600u);
        EXPECT_EQ(modeOf(file.parent_path()), 0700u);
        EXPECT_EQ(pragma(*db, "user_version"), 1);
        EXPECT_EQ(pragma(*db, "synchronous"), 1); // NORMAL
        {
            // The braces end this query before the write that follows.
            auto mode = db->statement("PRAGMA journal_mode");
            mode.value().step();
            EXPECT_EQ(mode.value().text(0), "wal");
        }
        ASSERT_TRUE(db->write([](Database& d) { return insertNote(d, "kept"); }));
        EXPECT_EQ(db->integrityCheck(), "ok");
    }
    auto db = openNotes(file, &migrations);
    // The count stays at 1 because the file already stands at version 1, which the schema asks
    // for.
    EXPECT_EQ(migrations, 1);
    EXPECT_EQ(notes(*db), std::vector<std::string>{"kept"});
}

TEST(Database, FilesOfNewerOrFailedSchemasAreLeftAsTheyWere) {
    varnel_testing::TempDir dir;
    const fs::path file = dir.path() / "notes.sqlite";
    // The temporary connection is gone at the end of this line and leaves a file at version 1.
    ASSERT_TRUE(openNotes(file));
    // A migration that fails halfway leaves the file at its version, without the half step.
    Database::Schema broken{2, [](Database& db, int) -> Outcome {
                                // The table is really created before the step fails, so the
                                // rollback has something to undo.
                                if (auto r = db.execute("CREATE TABLE half(x)"); !r) return r;
                                return Outcome::failure({1, "step two failed"});
                            }};
    auto failed = Database::open(file, broken);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "step two failed");
    {
        auto db = openNotes(file);
        EXPECT_EQ(pragma(*db, "user_version"), 1);
        // Naming a missing table is an error, so this failure shows that the creation of `half`
        // was undone with the transaction.
        EXPECT_FALSE(db->execute("SELECT * FROM half"));
        // Stands in for a newer program: version 3 is above the 1 that `notesSchema` expects.
        ASSERT_TRUE(db->execute("PRAGMA user_version=3"));
    }
    // A file written by a newer version is not opened, so older code cannot damage it.
    auto newer = Database::open(file, notesSchema());
    ASSERT_FALSE(newer);
    EXPECT_NE(newer.error().message.find("newer version"), std::string::npos);
}

TEST(Database, WriteCommitsWholeOrRollsBack) {
    varnel_testing::TempDir dir;
    auto db = openNotes(dir.path() / "notes.sqlite");
    // Puts "one" in place, so that inserting it again below breaks the UNIQUE rule.
    ASSERT_TRUE(db->write([](Database& d) { return insertNote(d, "one"); }));

    // The body fails after a first insert: nothing of it stays.
    auto failed = db->write([](Database& d) -> Outcome {
        if (auto r = insertNote(d, "two"); !r) return r;
        // By now "two" is inserted in the open transaction; only the rollback can remove it.
        return insertNote(d, "one"); // duplicate
    });
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().isConstraintViolation());
    EXPECT_FALSE(db->isInTransaction());

    // A throwing body rolls back and the exception goes on to the caller.
    EXPECT_THROW(db->write([](Database& d) -> Outcome {
        // The insert comes before the throw, so a missing rollback would leave "three" in the
        // final list.
        insertNote(d, "three");
        throw std::runtime_error("body failed");
    }),
                 std::runtime_error);
    EXPECT_FALSE(db->isInTransaction());

    // Transactions do not nest.
    auto nested =
        db->write([](Database& d) { return d.write([](Database&) { return Outcome::success({}); }); });
    // The inner `write` is refused, and the outer body passes that failure on, so the outer
    // transaction does not commit either.
    EXPECT_FALSE(nested);

    // One look covers all the failed writes above: neither "two" nor "three" stayed.
    EXPECT_EQ(notes(*db), std::vector<std::string>{"one"});
}

TEST(Database, ColumnReadersAnswerOnlyForTheirOwnKind) {
    varnel_testing::TempDir dir;
    auto db = openNotes(dir.path() / "notes.sqlite");
    // Columns declared without a type do not convert what is stored, so each value keeps the kind
    // of its literal: text, real, integer and null.
    ASSERT_TRUE(
        db->execute("CREATE TABLE loose(a, b, c, d); INSERT INTO loose VALUES ('text', 2.5, 7, NULL)"));
    auto row = db->statement("SELECT a, b, c, d FROM loose");
    ASSERT_TRUE(row.value().step().value());
    // The readers look at the statement's current row, so they are used while `row` is alive and
    // before another step.
    const auto& r = row.value();
    EXPECT_EQ(r.text(0), "text");
    EXPECT_FALSE(r.real(0));
    EXPECT_FALSE(r.integer(0));
    EXPECT_EQ(r.real(1), 2.5);
    EXPECT_FALSE(r.integer(1));
    EXPECT_FALSE(r.text(1));
    EXPECT_EQ(r.integer(2), 7);
    // Real is the one reader that accepts a second kind: the integer 7 reads as 7 and as 7.0,
    // while 2.5 above is no integer.
    EXPECT_EQ(r.real(2), 7.0);
    EXPECT_EQ(r.columnType(3), database::Statement::ColumnType::null);
    EXPECT_FALSE(r.text(3));
    EXPECT_FALSE(r.real(3));
    // A bad statement is an error, not a crash.
    EXPECT_FALSE(db->statement("SELEC nothing"));
}

TEST(Database, EachRowHandsTheRowsInTheQuerysOrderWithTheirValuesInPlace) {
    varnel_testing::TempDir dir;
    auto db = openNotes(dir.path() / "notes.sqlite");
    ASSERT_TRUE(db->write([](Database& d) -> Outcome {
        // In a new table the ids follow the order of insertion, so a to d get rising ids and the
        // expected lists can be read off directly.
        for (const char* text : {"a", "b", "c", "d"})
            if (auto r = insertNote(d, text); !r) return r;
        return Outcome::success({});
    }));
    struct Case {
        const char* sql;
        // Null for a query without a parameter.
        const char* parameter;
        std::vector<std::string> rows;
    } cases[] = {
        {"SELECT each_row(text) FROM notes ORDER BY id", nullptr, {"a", "b", "c", "d"}},
        {"SELECT each_row(text) FROM notes ORDER BY id DESC", nullptr, {"d", "c", "b", "a"}},
        {"SELECT each_row(text) FROM notes WHERE text > ?1 ORDER BY id DESC", "b", {"d", "c"}},
        {"SELECT each_row(text) FROM notes WHERE text = ?1", "nothing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        std::vector<std::string> rows;
        const std::function<void(database::Statement&)> bind = [&c](database::Statement& q) {
            // With "b" bound, `text > ?1` keeps c and d, and descending ids hand them out as d, c.
            if (c.parameter) q.bindText(1, c.parameter);
        };
        // The text is copied into `rows` because the view is valid only during the callback.
        ASSERT_TRUE(db->eachRow(
            c.sql, bind, [&rows](const database::RowValues& row) { rows.emplace_back(*row.text(0)); }));
        // The last case matches nothing: the call still succeeds, and the list stays empty because
        // the callback never ran.
        EXPECT_EQ(rows, c.rows);
    }

    // Values keep their kinds, read as the statement's column readers read them.
    ASSERT_TRUE(
        db->execute("CREATE TABLE loose(a, b, c, d); INSERT INTO loose VALUES ('text', 2.5, 7, NULL)"));
    int calls = 0;
    // The fifth value is a blob whose single byte would also be valid text, so it shows that the
    // kind decides, not the content. A null `bind` is allowed, as the query has no parameters.
    ASSERT_TRUE(db->eachRow("SELECT each_row(a, b, c, d, x'41') FROM loose", nullptr,
                            [&calls](const database::RowValues& r) {
                                ++calls;
                                EXPECT_EQ(r.count(), 5);
                                EXPECT_EQ(r.text(0), "text");
                                EXPECT_FALSE(r.real(0));
                                EXPECT_FALSE(r.integer(0));
                                EXPECT_EQ(r.real(1), 2.5);
                                EXPECT_FALSE(r.integer(1));
                                EXPECT_FALSE(r.text(1));
                                EXPECT_EQ(r.integer(2), 7);
                                EXPECT_EQ(r.real(2), 7.0);
                                EXPECT_TRUE(r.isNull(3));
                                EXPECT_FALSE(r.text(3));
                                EXPECT_FALSE(r.real(3));
                                EXPECT_FALSE(r.text(4)); // a blob is no text
                                EXPECT_FALSE(r.isNull(4));
                                // With five values the last column is 4, so 5 is the first one
                                // past the row; -1 falls off the other end. Both read as absent.
                                EXPECT_FALSE(r.text(5)); // past the row
                                EXPECT_FALSE(r.integer(-1));
                            }));
    // The checks above sit inside the callback and would pass unnoticed if it were never called,
    // so the calls are counted.
    EXPECT_EQ(calls, 1);
}

// Rows reach the callback as the query computes them, so a query that sorts afterwards would
// hand them out of order: refused before any row. The function belongs to eachRow alone.
TEST(Database, EachRowRefusesQueriesThatSortAndRunsOnlyInsideItsCall) {
    varnel_testing::TempDir dir;
    auto db = openNotes(dir.path() / "notes.sqlite");
    ASSERT_TRUE(db->write([](Database& d) -> Outcome {
        // Nine characters go in before five, so ordering by length has to reverse the table's
        // order and cannot do without a sort.
        if (auto r = insertNote(d, "long note"); !r) return r;
        return insertNote(d, "short");
    }));
    struct Case {
        const char* sql;
        bool sorts;
    } cases[] = {
        {"SELECT each_row(text) FROM notes ORDER BY length(text)", true},
        {"SELECT each_row(count(*)) FROM notes GROUP BY length(text)", true},
        {"SELECT each_row(text) FROM notes ORDER BY id DESC LIMIT 1", false}, // the table's own order
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        int calls = 0;
        auto outcome = db->eachRow(c.sql, nullptr, [&calls](const database::RowValues&) { ++calls; });
        EXPECT_EQ(bool(outcome), !c.sorts);
        // A refused query must not have handed out even one row before failing; the accepted one
        // stops at its `LIMIT 1`.
        EXPECT_EQ(calls, c.sorts ? 0 : 1);
        if (c.sorts) {
            EXPECT_EQ(outcome.error().code, DatabaseError::misuse);
        }
    }
    // Preparing succeeds because the connection knows the function `each_row`; the refusal comes
    // at the step, when no `eachRow` is running to take the row.
    auto outside = db->statement("SELECT each_row(text) FROM notes");
    ASSERT_TRUE(outside);
    EXPECT_FALSE(outside.value().step());
}

TEST(Database, EachRowNestsAndAThrowingCallbackLeavesTheConnectionUsable) {
    varnel_testing::TempDir dir;
    auto db = openNotes(dir.path() / "notes.sqlite");
    ASSERT_TRUE(db->write([](Database& d) -> Outcome {
        if (auto r = insertNote(d, "x"); !r) return r;
        return insertNote(d, "y");
    }));
    std::vector<std::string> pairs;
    ASSERT_TRUE(db->eachRow(
        "SELECT each_row(text) FROM notes ORDER BY id", nullptr, [&](const database::RowValues& outer) {
            const std::string first(*outer.text(0));
            // Runs inside the outer callback, while the outer query is still in progress. Its text
            // differs from the outer's, so it has a cached statement of its own and does not reset
            // the outer one.
            ASSERT_TRUE(db->eachRow("SELECT each_row(text) FROM notes ORDER BY id DESC", nullptr,
                                    [&](const database::RowValues& inner) {
                                        pairs.push_back(first + std::string(*inner.text(0)));
                                    }));
        }));
    // Outer x meets inner y, x and outer y meets inner y, x. The second outer row arriving at all
    // shows that the outer callback is in place again once the inner call has ended.
    EXPECT_EQ(pairs, (std::vector<std::string>{"xy", "xx", "yy", "yx"}));

    int calls = 0;
    EXPECT_THROW(db->eachRow("SELECT each_row(text) FROM notes ORDER BY id", nullptr,
                             [&calls](const database::RowValues&) {
                                 ++calls;
                                 throw std::runtime_error("callback failed");
                             }),
                 std::runtime_error);
    // The table has two rows, so a count of 1 shows that the exception stopped the query at the
    // first.
    EXPECT_EQ(calls, 1);
    // The query ended with the exception: no read is left open, so another connection can write
    // and be checkpointed, and the same query runs again in full.
    auto other = openNotes(dir.path() / "notes.sqlite");
    ASSERT_TRUE(other->write([](Database& d) { return insertNote(d, "z"); }));
    EXPECT_EQ(pragma(*other, "wal_checkpoint(TRUNCATE)"), 0); // not busy
    std::vector<std::string> rows;
    ASSERT_TRUE(db->eachRow("SELECT each_row(text) FROM notes ORDER BY id", nullptr,
                            [&rows](const database::RowValues& row) { rows.emplace_back(*row.text(0)); }));
    // Seeing "z" shows that the repeated query read a new snapshot from the start and not the rest
    // of the interrupted one.
    EXPECT_EQ(rows, (std::vector<std::string>{"x", "y", "z"}));
}

TEST(ChangeHub, EveryCommitOfAnyConnectionReachesTheMainLoopOnceAfterTheWrite) {
    varnel_testing::VirtualTime time;
    varnel_testing::TempDir dir;
    const fs::path file = dir.path() / "notes.sqlite";
    auto db = openNotes(file);
    auto other = openNotes(dir.path() / "." / "notes.sqlite"); // the same file by another path
    ASSERT_TRUE(db && other);
    // The hub is compared by pointer: `.` in the path must not make a second hub for the same
    // file.
    EXPECT_EQ(db->changeHub(), other->changeHub());
    EXPECT_NE(db->changeHub(), openNotes(dir.path() / "elsewhere.sqlite")->changeHub());
    // Runs whatever opening the files may have queued, so the count below starts with the test's
    // own writes.
    foundation::RunLoop::main().runUntilIdle();

    int deliveries = 0;
    auto token = db->changeHub()->subscribe([&] { ++deliveries; });
    ASSERT_TRUE(db->write([](Database& d) { return insertNote(d, "own"); }));
    EXPECT_EQ(deliveries, 0); // never inside the write
    // The announcement waits in the main loop until the loop is run here.
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(deliveries, 1);

    // Two commits of a connection on another thread: two deliveries, on the main loop.
    std::thread writer([&other] {
        // Only the writer thread uses `other` until the join, which keeps the rule that a
        // connection belongs to one thread at a time.
        other->write([](Database& d) { return insertNote(d, "a"); });
        other->write([](Database& d) { return insertNote(d, "b"); });
    });
    writer.join();
    // Both commits are finished after the join, yet the count has not moved, so nothing was
    // delivered on the writer thread.
    EXPECT_EQ(deliveries, 1);
    foundation::RunLoop::main().runUntilIdle();
    // One delivery from before plus two commits makes 3; commits waiting together are not merged
    // into one delivery.
    EXPECT_EQ(deliveries, 3);

    // Writes that change no row, and failed writes, are not announced.
    ASSERT_TRUE(db->write([](Database& d) { return d.execute("UPDATE notes SET text = 'x' WHERE 0"); }));
    // "own" is already in the table, so the UNIQUE rule refuses it and the transaction rolls back.
    ASSERT_FALSE(db->write([](Database& d) { return insertNote(d, "own"); }));
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(deliveries, 3);

    token.cancel();
    // The write itself still succeeds; only the cancelled subscriber no longer hears of it.
    ASSERT_TRUE(db->write([](Database& d) { return insertNote(d, "unheard"); }));
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(deliveries, 3);
}

// A file that shrinks under a reading connection (another process truncating it, a synced folder
// swapping it, a disk that stops answering) is a read error to report. A read through a mapping of
// the file would take a bus error and end the process instead, so the store reads without one.
TEST(Database, AFileThatShrinksWhileReadIsAnErrorNotACrash) {
    varnel_testing::TempDir dir;
    const fs::path file = dir.path() / "notes.sqlite";
    {
        auto db = openNotes(file);
        ASSERT_TRUE(db->write([](Database& d) -> Outcome {
            for (int i = 0; i < 3000; ++i)
                if (auto r = insertNote(d, "note " + std::to_string(i) + std::string(200, 'x')); !r) return r;
            return Outcome::success({});
        }));
        // Moves the rows from the write-ahead log into the main file and empties the log.
        // Otherwise the child could read pages from the log and never notice that the main file
        // was cut.
        ASSERT_TRUE(db->execute("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    // 3000 notes of more than 200 bytes each come to over 600000 bytes, above the 409600 asked for
    // here, so most of the file lies beyond the later cut.
    ASSERT_GT(fs::file_size(file), 100u * 4096);
    // The writing connection closed with the block above, so no open SQLite connection is carried
    // across the fork, which SQLite does not allow.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto opened = Database::open(file, notesSchema());
        // The child leaves through `_exit`, so it runs neither the parent's remaining tests nor
        // the destructor that would clean up the shared folder. Each way out has its own number,
        // which tells the parent where the child stopped.
        if (!opened) ::_exit(3);
        auto query = opened.value()->statement("SELECT text FROM notes ORDER BY id");
        // One row is read before the cut, so the query is already under way when the file shrinks.
        if (!query || !query.value().step()) ::_exit(4);
        // Leaves 8 * 4096 = 32768 bytes, so walking the rows by id soon needs a page that is gone.
        if (::truncate(file.c_str(), off_t{8} * 4096) != 0) ::_exit(5);
        for (auto row = query.value().step();; row = query.value().step()) {
            if (!row) ::_exit(0); // the error, reported
            // Reaching the end without an error would mean the loss went unreported, so it counts
            // as a failure.
            if (!row.value()) ::_exit(6);
            if (!query.value().text(0)) ::_exit(7);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Checked before the exit status, which has a meaning only if the child ended by itself; a bus
    // error would show here as the signal's number.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
