// Two instances of the app share a sync folder, each with its own store. One is killed (SIGKILL) a
// hundred times while it saves and syncs; the other edits all along. Afterwards every record either
// instance acknowledged is in both stores, the files are sound, and the sync folder holds no
// damaged record. Real time, real processes: over a minute, so it runs in the slow stage only.
#include <csignal>
#include <fcntl.h>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/bookmarks/QuondelTapeItemSyncedType.hpp"
#include "app/bookmarks/QuondelTapeItemTable.hpp"
#include "app/bookmarks/tests/support/PipeLines.hpp"
#include "platform/cloud/FolderCloudDatabase.hpp"
#include "platform/cloud/RecordFile.hpp"
#include "platform/cloud/SyncEngine.hpp"
#include "platform/cloud/SyncFolderName.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"

namespace {

namespace fs = std::filesystem;
constexpr const char* container = "iCloud.com.halvenworks.quondel";

// One instance: its store, its engine over the shared folder.
struct Instance {
    std::shared_ptr<QuondelDBManager> store;
    std::unique_ptr<cloud::SyncEngine> engine;

    Instance(const fs::path& home, const fs::path& syncFolder, const char* client) {
        auto opened = QuondelDBManager::open(home / "store.sqlite");
        if (!opened) ::_exit(2);
        store = opened.value();
        cloud::SyncEngine::Configuration c;
        c.types.push_back(std::make_shared<QuondelTapeItemSyncedType>(home / "store.sqlite"));
        c.database = std::make_shared<cloud::FolderCloudDatabase>(syncFolder, container, client);
        c.stateFile = home / "sync-state.sqlite";
        engine = std::make_unique<cloud::SyncEngine>(std::move(c));
    }
    // One pass of the engine and of what it posts.
    void sync() {
        engine->syncNow();
        engine->waitUntilIdle();
        foundation::RunLoop::main().runUntilIdle();
    }
    // Passes until nothing waits: no retry, nothing set aside.
    void settle() {
        for (int i = 0; i < 200; ++i) {
            sync();
            const auto status = engine->status();
            if (i > 2 && !engine->isRetryScheduled() && status.setAside == 0 && !status.failure) return;
            foundation::RunLoop::main().runUntil([] { return false; }, 0.05);
        }
        ::_exit(5);
    }
    // Saves a record and tells `acks` its uuid once the save returned.
    void saveAndTell(int acks, const char* title) {
        QuondelTapeItem item;
        item.title = title;
        item.inputCurrency = "EUR";
        item.outputCurrency = "USD";
        item.inputValue = 12.5;
        item.conversionRate = 1.1;
        if (!store->add(item)) ::_exit(3);
        const std::string line = item.uuid + "\n";
        if (::write(acks, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(4);
    }
};

// The instance that is killed: saves and syncs until it is.
[[noreturn]] void saveAndSyncUntilKilled(const fs::path& home, const fs::path& syncFolder, int acks) {
    Instance self(home, syncFolder, "A");
    for (;;) {
        self.saveAndTell(acks, "saved before the kill");
        self.sync();
    }
}

// The other instance: one burst of edits (two saves, a renamed record) per byte it reads; at the
// end of its commands it syncs everything and leaves.
[[noreturn]] void editWhileTheOtherIsKilled(const fs::path& home, const fs::path& syncFolder, int commands,
                                            int acks) {
    Instance self(home, syncFolder, "B");
    char command = 0;
    int bursts = 0;
    while (::read(commands, &command, 1) == 1) {
        self.saveAndTell(acks, "edited meanwhile");
        self.saveAndTell(acks, "edited meanwhile");
        auto items = self.store->fetchAllItems();
        if (!items.empty())
            (void)self.store->updateItem(items[static_cast<std::size_t>(bursts) % items.size()].uuid,
                                         "renamed " + std::to_string(bursts));
        ++bursts;
        self.sync();
    }
    self.settle();
    ::_exit(0);
}

[[noreturn]] void settleAndLeave(const fs::path& home, const fs::path& syncFolder, const char* client) {
    Instance self(home, syncFolder, client);
    self.settle();
    ::_exit(0);
}

// The lines read from `in` (see readLines) kept in `into`.
void collect(int in, std::string& pending, std::set<std::string>& into, std::size_t count, bool wait) {
    std::vector<std::string> lines;
    bookmarks_testing::readLines(in, pending, lines, count, wait);
    into.insert(lines.begin(), lines.end());
}

template <typename Run> pid_t start(Run run) {
    const pid_t child = ::fork();
    if (child == 0) run();
    return child;
}

bool exitedCleanly(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::set<std::string> storedUUIDs(database::Database& db) {
    std::set<std::string> uuids;
    auto query = db.statement("SELECT uuid FROM QuondelTapeItem");
    for (auto row = query.value().step(); row && row.value(); row = query.value().step())
        uuids.insert(std::string(query.value().text(0).value_or("")));
    return uuids;
}

} // namespace

TEST(SyncCrash, KillingASyncingInstanceAHundredTimesLosesNoAcknowledgedRecord) {
    varnel_testing::TempDir dir;
    const fs::path homeA = dir.path() / "a", homeB = dir.path() / "b", folder = dir.path() / "Sync";
    ASSERT_TRUE(foundation::paths::ensureDirectory(homeA) && foundation::paths::ensureDirectory(homeB) &&
                foundation::paths::ensureDirectory(folder));
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> savesBeforeKill(1, 4);
    std::uniform_int_distribution<int> extraMicroseconds(0, 3000);

    // This process only forks, reads and kills: no thread and no connection crosses a fork.
    int toB[2], fromB[2];
    ASSERT_EQ(::pipe(toB), 0);
    ASSERT_EQ(::pipe(fromB), 0);
    const pid_t editor = start([&] {
        ::close(toB[1]);
        ::close(fromB[0]);
        editWhileTheOtherIsKilled(homeB, folder, toB[0], fromB[1]);
    });
    ASSERT_GT(editor, 0);
    ::close(toB[0]);
    ::close(fromB[1]);

    std::set<std::string> ackedByA, ackedByB;
    std::string pendingB;
    for (int round = 0; round < 100; ++round) {
        int fromA[2];
        ASSERT_EQ(::pipe(fromA), 0);
        const pid_t killed = start([&] {
            ::close(fromA[0]);
            ::close(toB[1]);
            ::close(fromB[0]);
            saveAndSyncUntilKilled(homeA, folder, fromA[1]);
        });
        ASSERT_GT(killed, 0);
        ::close(fromA[1]);
        ASSERT_EQ(::write(toB[1], "e", 1), 1);
        std::string pendingA;
        collect(fromA[0], pendingA, ackedByA, savesBeforeKill(random), true);
        ::usleep(static_cast<useconds_t>(extraMicroseconds(random))); // a little further into its sync
        ::kill(killed, SIGKILL);
        int status = 0;
        ::waitpid(killed, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "round " << round << ": the instance stopped by itself (" << status << ")";
        collect(fromA[0], pendingA, ackedByA, 0, true); // what it acknowledged before it died
        ::close(fromA[0]);
        collect(fromB[0], pendingB, ackedByB, 0, false);
    }
    ::close(toB[1]);
    collect(fromB[0], pendingB, ackedByB, 0, true);
    ::close(fromB[0]);
    ASSERT_TRUE(exitedCleanly(editor)) << "the editing instance";
    // Each launches once more and syncs until nothing waits: A takes B's last edits, B then A's.
    ASSERT_TRUE(exitedCleanly(start([&] { settleAndLeave(homeA, folder, "A"); })));
    ASSERT_TRUE(exitedCleanly(start([&] { settleAndLeave(homeB, folder, "B"); })));

    ASSERT_GE(ackedByA.size(), 100u);
    ASSERT_GE(ackedByB.size(), 200u);
    for (const auto& [home, name] : {std::pair{homeA, "A"}, std::pair{homeB, "B"}}) {
        SCOPED_TRACE(name);
        auto store = database::Database::open(home / "store.sqlite", QuondelTapeItemTable::schema());
        ASSERT_TRUE(store) << store.error().message;
        EXPECT_EQ(store.value()->integrityCheck(), "ok");
        const auto stored = storedUUIDs(*store.value());
        for (const auto* acked : {&ackedByA, &ackedByB})
            for (const auto& uuid : *acked)
                EXPECT_TRUE(stored.contains(uuid)) << uuid;
        auto state = database::Database::open(
            home / "sync-state.sqlite",
            {2, [](database::Database&, int) { return database::Database::Outcome::success({}); }});
        ASSERT_TRUE(state) << state.error().message;
        EXPECT_EQ(state.value()->integrityCheck(), "ok");
    }
    // Every record file in the folder reads whole: the kills left none half-written.
    std::size_t files = 0;
    for (const auto& entry :
         fs::directory_iterator(folder / container / QuondelTapeItemSyncedType::zoneName)) {
        auto kind = cloud::SyncFolderName::classify(entry.path().filename().string());
        if (!kind || kind->isConflictCopy) continue;
        ++files;
        auto text = foundation::files::read(entry.path());
        ASSERT_TRUE(text);
        EXPECT_TRUE(cloud::RecordFile::parse(text.value())) << entry.path();
    }
    EXPECT_GE(files, ackedByA.size() + ackedByB.size()) << "a save may land just before its acknowledgement";
}
