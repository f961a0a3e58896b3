// A process that saves conversions is killed at arbitrary moments; every save it saw committed
// must survive, and the file must stay sound.
#include <csignal>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/bookmarks/QuondelTapeItemTable.hpp"
#include "platform/testing/Testing.hpp"
#include "support/PipeLines.hpp"

namespace {

using bookmarks_testing::readLines;

// Runs in the child: adds records for ever, writing each uuid to `out` once its add returned.
[[noreturn]] void saveUntilKilled(const std::filesystem::path& file, int out) {
    auto store = QuondelDBManager::open(file);
    if (!store) ::_exit(2);
    for (;;) {
        QuondelTapeItem item;
        item.title = "saved before the crash";
        item.inputCurrency = "EUR";
        item.outputCurrency = "USD";
        item.inputValue = 12.5;
        if (!store.value()->add(item)) continue;
        const std::string line = item.uuid + "\n";
        if (::write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(3);
    }
}

std::string jsonList(const std::set<std::string>& uuids) {
    std::string list = "[";
    for (const auto& uuid : uuids)
        list += (list.size() > 1 ? ",\"" : "\"") + uuid + "\"";
    return list + "]";
}

} // namespace

TEST(StoreCrash, KilledWritersLoseNoCommittedRecordAndLeaveASoundFile) {
    // A killed process loses nothing it already handed to the kernel, so the disk's flushes are
    // beside the point here; a memory-backed folder keeps 100 rounds quick.
    std::optional<varnel_testing::ScopedEnv> memory;
    if (::access("/dev/shm", W_OK) == 0) memory.emplace("TMPDIR", "/dev/shm");
    varnel_testing::TempDir dir;
    const auto file = dir.path() / "store.sqlite";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> commitsBeforeKill(1, 8);
    std::set<std::string> committed;

    for (int round = 0; round < 100; ++round) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            saveUntilKilled(file, pipe[1]);
        }
        ::close(pipe[1]);
        std::string pending;
        std::vector<std::string> lines;
        readLines(pipe[0], pending, lines, commitsBeforeKill(random));
        ::kill(child, SIGKILL); // the child is somewhere inside its next add
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself";
        readLines(pipe[0], pending, lines, 0); // what it reported before it died
        ::close(pipe[0]);
        committed.insert(lines.begin(), lines.end());

        // As the app's next launch would: open, recover, check. The connection closes before the
        // next child starts, as no connection may cross a fork.
        auto db = database::Database::open(file, QuondelTapeItemTable::schema());
        ASSERT_TRUE(db) << db.error().message;
        ASSERT_EQ(db.value()->integrityCheck(), "ok") << "round " << round;
        auto present = db.value()->statement(
            "SELECT count(*) FROM QuondelTapeItem WHERE uuid IN (SELECT value FROM json_each(?1))");
        present.value().bindText(1, jsonList(committed));
        ASSERT_TRUE(present.value().step().value());
        ASSERT_EQ(present.value().integer(0), static_cast<std::int64_t>(committed.size()))
            << "round " << round;
    }
}
