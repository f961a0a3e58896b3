// The folder backend as two machines see one replicated sync folder: records as files, files
// that change, vanish or are half-written underneath, and a sync tool's conflict copies.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>

#include "platform/cloud/FolderCloudDatabase.hpp"
#include "platform/cloud/SyncFolderName.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"

using cloud::CloudError;
using cloud::CloudRecord;
using cloud::FolderCloudDatabase;
using cloud::RecordID;
using cloud::RecordZoneID;
using foundation::PropertyValue;

namespace {

const RecordZoneID zone{"ItemsZone"};

CloudRecord record(const std::string& name, foundation::PropertyDictionary fields) {
    return CloudRecord{"Item", RecordID{name, zone}, std::move(fields)};
}

PropertyValue text(const char* s) {
    return PropertyValue(std::string(s));
}

class FolderCloud : public ::testing::Test {
  protected:
    varnel_testing::VirtualTime time;
    varnel_testing::TempDir folder;
    cloud::RemoteNotifications pushes;
    FolderCloudDatabase a{folder.path(), "iCloud.com.example.app", "A", pushes};
    FolderCloudDatabase b{folder.path(), "iCloud.com.example.app", "B", pushes};

    void SetUp() override {
        ASSERT_TRUE(a.saveZone(zone));
        ASSERT_TRUE(b.saveZone(zone));
    }
    std::filesystem::path file(const std::string& name) const {
        return a.zoneFolder(zone) / (name + ".json");
    }
    static void write(const std::filesystem::path& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

} // namespace

TEST_F(FolderCloud, RecordsTravelAsFilesAndTokensListOnlyWhatChanged) {
    ASSERT_TRUE(a.modifyRecords(
        {record("r1", {{"title", text("one")}}), record("r2", {{"title", text("two")}})}, {}));
    EXPECT_TRUE(std::filesystem::exists(file("r1")));

    auto all = b.fetchChanges(zone, std::nullopt);
    ASSERT_TRUE(all);
    EXPECT_TRUE(all.value().isComplete);
    EXPECT_EQ(all.value().changed.size(), 2u);

    time.advance(1);
    ASSERT_TRUE(a.modifyRecords({record("r1", {{"value", PropertyValue(2.5)}})}, {RecordID{"r2", zone}}));
    auto since = b.fetchChanges(zone, all.value().changeToken);
    ASSERT_TRUE(since);
    EXPECT_FALSE(since.value().isComplete);
    ASSERT_EQ(since.value().changed.size(), 1u);
    // A save carries only what changed; the stored fields stay.
    EXPECT_EQ(since.value().changed[0].fields,
              (foundation::PropertyDictionary{{"title", text("one")}, {"value", PropertyValue(2.5)}}));
    EXPECT_EQ(since.value().deleted, std::vector<RecordID>{(RecordID{"r2", zone})});

    // A token of another run (or a made-up one) asks for everything again.
    auto fresh = b.fetchChanges(zone, "someone-else/1/7");
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh.value().isComplete);
    EXPECT_EQ(fresh.value().changed.size(), 1u);
}

TEST_F(FolderCloud, FilesChangingUnderneathAreReadAsTheyAre) {
    ASSERT_TRUE(a.modifyRecords(
        {record("r1", {{"title", text("one")}}), record("r2", {{"title", text("two")}})}, {}));
    auto first = b.fetchChanges(zone, std::nullopt);
    ASSERT_TRUE(first);

    // The sync tool removes one file, leaves another half-written and drops its own temporary
    // files and a stray file beside them.
    std::filesystem::remove(file("r2"));
    const std::string whole = read(file("r1"));
    write(file("r1"), whole.substr(0, whole.size() / 2));
    write(a.zoneFolder(zone) / ".syncthing.r3.json.tmp", "{");
    write(a.zoneFolder(zone) / "~r4.json", "{");
    write(a.zoneFolder(zone) / "notes.txt", "hello");

    auto later = b.fetchChanges(zone, first.value().changeToken);
    ASSERT_TRUE(later);
    EXPECT_TRUE(later.value().changed.empty()) << "a half-written file is read again later";
    EXPECT_EQ(later.value().deleted, std::vector<RecordID>{(RecordID{"r2", zone})});
    EXPECT_EQ(later.value().unreadable, std::vector<RecordID>{(RecordID{"r1", zone})});
    // A client that never read it whole lists it as unreadable only: unknown, not deleted.
    FolderCloudDatabase c{folder.path(), "iCloud.com.example.app", "C", pushes};
    auto fresh = c.fetchChanges(zone, std::nullopt);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh.value().changed.empty());
    EXPECT_EQ(fresh.value().unreadable, std::vector<RecordID>{(RecordID{"r1", zone})});
    // Saving over a half-written file is refused for that record alone, leaving it for the tool
    // to finish; nothing of the batch is written.
    auto refused = b.modifyRecords(
        {record("r1", {{"title", text("mine")}}), record("r5", {{"title", text("new")}})}, {});
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().isTransient());
    EXPECT_EQ(refused.error().code, CloudError::Code::partialFailure);
    ASSERT_EQ(refused.error().failedRecords.size(), 1u);
    EXPECT_EQ(refused.error().failedRecords[0].recordName, "r1");
    EXPECT_FALSE(std::filesystem::exists(file("r5")));

    write(file("r1"), whole);
    auto done = b.fetchChanges(zone, later.value().changeToken);
    ASSERT_TRUE(done);
    EXPECT_TRUE(done.value().changed.empty()) << "the finished file is the one already known";
    EXPECT_TRUE(done.value().unreadable.empty());
}

TEST_F(FolderCloud, ConflictCopiesMergeFieldByFieldNewerWins) {
    ASSERT_TRUE(a.modifyRecords({record("r1", {{"title", text("old")}, {"value", PropertyValue(1.0)}})}, {}));
    const std::string base = read(file("r1"));
    time.advance(10);
    ASSERT_TRUE(a.modifyRecords({record("r1", {{"title", text("from A")}})}, {}));
    const std::string fromA = read(file("r1"));
    // Meanwhile B, not yet seeing A's write, changed the value: the tool keeps both files.
    write(file("r1"), base);
    time.advance(10);
    ASSERT_TRUE(b.modifyRecords({record("r1", {{"value", PropertyValue(2.0)}})}, {}));
    write(a.zoneFolder(zone) / "r1.sync-conflict-20260101-000010-ABCDEFG.json", fromA);

    auto merged = a.fetchChanges(zone, std::nullopt);
    ASSERT_TRUE(merged);
    ASSERT_EQ(merged.value().changed.size(), 1u);
    EXPECT_EQ(merged.value().changed[0].fields,
              (foundation::PropertyDictionary{{"title", text("from A")}, {"value", PropertyValue(2.0)}}));
    EXPECT_FALSE(
        std::filesystem::exists(a.zoneFolder(zone) / "r1.sync-conflict-20260101-000010-ABCDEFG.json"));
}

TEST_F(FolderCloud, NamesThatCouldLeaveTheFolderAreRefused) {
    for (const char* name : {"../escape", "a/b", "", ".hidden", "x.json"}) {
        auto saved = a.modifyRecords({record(name, {{"title", text("x")}})}, {});
        ASSERT_FALSE(saved) << name;
        EXPECT_EQ(saved.error().code, CloudError::Code::invalidArguments) << name;
    }
    EXPECT_FALSE(a.saveZone(RecordZoneID{"../zone"}));
    EXPECT_EQ(a.fetchChanges(RecordZoneID{"NoSuchZone"}, std::nullopt).error().code,
              CloudError::Code::zoneNotFound);
    FolderCloudDatabase odd(folder.path(), "../outside", "C", pushes);
    EXPECT_TRUE(odd.containerFolder().parent_path() == folder.path());
}

TEST_F(FolderCloud, AnotherMachinesWriteReachesSubscribersThroughTheWatcher) {
    ASSERT_TRUE(b.saveSubscription({"items-changes", zone}));
    ASSERT_TRUE(b.fetchChanges(zone, std::nullopt)); // watching from here on
    pushes.registerForRemoteNotifications();
    std::vector<std::string> received;
    pushes.setReceiver([&](const auto& info) {
        if (auto it = info.find("ck.sid"); it != info.end()) received.push_back(it->second);
    });
    // A file the sync tool brings in, not a write of either client.
    std::filesystem::path staging = folder.path() / "incoming.tmp";
    {
        cloud::RecordFile file("Item", "r9");
        file.write(record("r9", {{"title", text("far")}}), 0, "C");
        write(staging, file.serialize());
    }
    std::filesystem::rename(staging, file("r9"));
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return !received.empty(); }, 10));
    EXPECT_EQ(received.front(), "items-changes");
}

// Whatever lies in the folder came from another device: no file there hangs or ends the program.
TEST_F(FolderCloud, FilesThatAreNoFilesAreReportedAndNeverEndTheProgram) {
    ASSERT_TRUE(a.modifyRecords({record("r1", {{"title", text("one")}})}, {}));
    const auto zoneFile = a.zoneFolder(zone) / ".zone.json";
    const std::string identity = read(zoneFile);
    std::filesystem::create_symlink("/dev/zero", file("zero"));
    ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((a.zoneFolder(zone) / "r1.sync-conflict-20260101-000010-ABCDEFG.json").c_str(), 0600),
              0);
    for (const auto& plant : std::vector<std::function<void()>>{
             [&] { std::filesystem::create_symlink("/dev/zero", zoneFile); },
             [&] { ASSERT_EQ(::mkfifo(zoneFile.c_str(), 0600), 0); },
             [&] { write(zoneFile, "{\"identity\":"); },
         }) {
        std::filesystem::remove(zoneFile);
        plant();
        struct stat planted {};
        ASSERT_EQ(::lstat(zoneFile.c_str(), &planted), 0);
        varnel_testing::ConsoleCapture console;
        varnel_testing::PeakMemory memory;
        // A zone file that cannot be read is unknown: it may still be the zone the other computers
        // know, so nothing is read from the folder and nothing replaces it, a new zone least of all.
        EXPECT_EQ(b.fetchChanges(zone, std::nullopt).error().code, CloudError::Code::zoneUnreadable);
        EXPECT_EQ(b.saveZone(zone).error().code, CloudError::Code::zoneUnreadable);
        EXPECT_EQ(b.modifyRecords({record("r2", {{"title", text("two")}})}, {}).error().code,
                  CloudError::Code::zoneUnreadable);
        struct stat after {};
        ASSERT_EQ(::lstat(zoneFile.c_str(), &after), 0);
        EXPECT_TRUE(after.st_ino == planted.st_ino && after.st_mode == planted.st_mode &&
                    after.st_size == planted.st_size)
            << "the zone file is left as it is";
        EXPECT_FALSE(std::filesystem::exists(file("r2")));
        EXPECT_TRUE(
            console.contains("Sync folder: " + zoneFile.string() + " is not read: not a regular file") ||
            console.contains("Sync folder: " + zoneFile.string() +
                             " is not read: a symbolic link, not followed") ||
            console.contains("Sync folder: " + zoneFile.string() + " is not a zone file"));
        EXPECT_LT(memory.growthBytes(), 100u << 20);
        std::filesystem::remove(zoneFile);
        write(zoneFile, identity);
        auto all = b.fetchChanges(zone, std::nullopt);
        ASSERT_TRUE(all);
        ASSERT_EQ(all.value().changed.size(), 1u);
        EXPECT_EQ(all.value().changed[0].recordID.recordName, "r1");
    }
}

TEST_F(FolderCloud, NothingOutsideTheFolderIsReadOrWritten) {
    varnel_testing::TempDir elsewhere;
    const auto outside = [&](const std::string& name, const std::string& title) {
        cloud::RecordFile file("Item", name);
        file.write(record(name, {{"title", text(title.c_str())}}), 100, "Z");
        const auto path = elsewhere.path() / (name + ".json");
        write(path, file.serialize());
        return path;
    };
    ASSERT_TRUE(a.modifyRecords({record("r1", {{"title", text("mine")}})}, {}));
    auto first = b.fetchChanges(zone, std::nullopt);
    ASSERT_TRUE(first);

    // A record, a record that was ours and a conflict copy that all lead out of the folder, and
    // a lock file that points at a file not there yet. (Links are made aside and renamed into
    // place, as a sync tool does: the watcher never sees a gap.)
    const auto place = [&](const std::filesystem::path& target, const std::filesystem::path& link) {
        std::filesystem::create_symlink(target, a.zoneFolder(zone) / "link.tmp");
        std::filesystem::rename(a.zoneFolder(zone) / "link.tmp", link);
    };
    const auto secret = outside("r2", "secret");
    place(secret, file("r2"));
    const auto other = outside("r1", "other");
    place(other, file("r1"));
    const auto copy = a.zoneFolder(zone) / "r1.sync-conflict-20260101-000010-ABCDEFG.json";
    place(outside("r1-copy", "copied"), copy);
    place(elsewhere.path() / "made.lock", a.zoneFolder(zone) / ".lock");
    const auto before = read(secret) + read(other);

    varnel_testing::ConsoleCapture console;
    auto later = b.fetchChanges(zone, first.value().changeToken);
    ASSERT_TRUE(later);
    EXPECT_TRUE(later.value().changed.empty());
    EXPECT_TRUE(later.value().deleted.empty()) << "a refused file is unreadable, not deleted";
    EXPECT_TRUE(console.contains("Sync folder: " + file("r2").string() +
                                 " is not read: a symbolic link, not followed"));
    EXPECT_TRUE(
        console.contains("Sync folder: " + copy.string() + " is not read: a symbolic link, not followed"));

    // Saving over a link writes a file of our own in the folder, never through the link.
    ASSERT_TRUE(b.modifyRecords({record("r2", {{"title", text("ours")}})}, {}));
    EXPECT_FALSE(std::filesystem::is_symlink(file("r2")));
    EXPECT_EQ(read(secret) + read(other), before);
    EXPECT_FALSE(std::filesystem::exists(elsewhere.path() / "made.lock"));
    auto fields = b.fetchChanges(zone, later.value().changeToken);
    ASSERT_TRUE(fields);
    ASSERT_EQ(fields.value().changed.size(), 1u);
    EXPECT_EQ(fields.value().changed[0].fields, (foundation::PropertyDictionary{{"title", text("ours")}}));
}

// A zone folder, or the container above it, that is a link leads out of the sync folder: there
// is no zone there, and nothing is read, made or written through it.
TEST_F(FolderCloud, AFolderThatIsALinkIsNoZone) {
    ASSERT_TRUE(a.modifyRecords({record("r1", {{"title", text("mine")}})}, {}));
    varnel_testing::TempDir elsewhere;
    const auto contents = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(elsewhere.path()))
            files[entry.path().string()] = entry.is_regular_file() ? read(entry.path()) : "folder";
        return files;
    };
    const auto zoneFolder = a.zoneFolder(zone);
    for (const auto& linked : {zoneFolder, zoneFolder.parent_path()}) {
        SCOPED_TRACE(linked.string());
        // The real folder moves out, and a link to it takes its place.
        const auto aside = elsewhere.path() / linked.filename();
        std::filesystem::rename(linked, aside);
        std::filesystem::create_symlink(aside, linked);
        const auto before = contents();
        varnel_testing::ConsoleCapture console;
        FolderCloudDatabase c{folder.path(), "iCloud.com.example.app", "C", pushes};
        for (auto* database : {&b, &c})
            EXPECT_EQ(database->fetchChanges(zone, std::nullopt).error().code,
                      CloudError::Code::zoneNotFound);
        EXPECT_EQ(c.modifyRecords({record("r2", {{"title", text("two")}})}, {}).error().code,
                  CloudError::Code::zoneNotFound);
        EXPECT_FALSE(c.saveZone(zone));
        EXPECT_TRUE(console.contains("Sync folder: " + linked.string() +
                                     " is not read: a symbolic link, not followed"));
        EXPECT_EQ(contents(), before);
        std::filesystem::remove(linked);
        std::filesystem::rename(aside, linked);
    }
    auto all = b.fetchChanges(zone, std::nullopt);
    ASSERT_TRUE(all);
    EXPECT_EQ(all.value().changed.size(), 1u);
}

TEST_F(FolderCloud, AHugeRecordFileIsRefusedAtOnce) {
    // A record whose one field holds 64 MB: well formed, and far too large to be ours.
    {
        std::ofstream out(file("huge"), std::ios::binary);
        out << R"({"recordType":"Item","recordName":"huge","fields":{"title":{"value":"s:)";
        out << std::string(64u << 20, 'x');
        out << R"(","modified":0,"client":"Z"}}})";
    }
    varnel_testing::ConsoleCapture console;
    varnel_testing::PeakMemory memory;
    const auto start = std::chrono::steady_clock::now();
    auto all = b.fetchChanges(zone, std::nullopt);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(all);
    EXPECT_TRUE(all.value().changed.empty());
    EXPECT_LT(took, std::chrono::seconds(1));
    EXPECT_LT(memory.growthBytes(), 32u << 20);
    EXPECT_TRUE(console.contains("Sync folder: " + file("huge").string() +
                                 " is not read: larger than such a file may be"));

    // A conflict copy of it cannot be merged into what cannot be read: both stay as they are.
    ASSERT_TRUE(a.modifyRecords({record("small", {{"title", text("copy")}})}, {}));
    const auto copy = a.zoneFolder(zone) / "huge.sync-conflict-20260101-000010-ABCDEFG.json";
    write(copy, read(file("small")));
    const auto size = std::filesystem::file_size(file("huge"));
    ASSERT_TRUE(b.fetchChanges(zone, std::nullopt));
    EXPECT_EQ(std::filesystem::file_size(file("huge")), size);
    EXPECT_TRUE(std::filesystem::exists(copy));
}

TEST(SyncFolderName, ClassifiesRecordsConflictCopiesAndOtherFiles) {
    struct Case {
        const char* file;
        std::optional<std::string> record;
        bool conflict;
    };
    const Case cases[] = {
        {"ABC-123.json", "ABC-123", false},
        {"ABC-123.sync-conflict-20240101-101010-XYZ.json", "ABC-123", true},
        {"ABC-123 (conflicted copy 2024-01-01 101010).json", "ABC-123", true},
        {"ABC-123 (Host's Conflicted Copy).json", "ABC-123", true},
        {"ABC-123 (1).json", std::nullopt, false},
        {".syncthing.ABC-123.json.tmp", std::nullopt, false},
        {"ABC-123.json.part", std::nullopt, false},
        {"~ABC-123.json", std::nullopt, false},
        {".zone.json", std::nullopt, false},
        {".json", std::nullopt, false},
    };
    for (const auto& c : cases) {
        auto kind = cloud::SyncFolderName::classify(c.file);
        ASSERT_EQ(kind.has_value(), c.record.has_value()) << c.file;
        if (!kind) continue;
        EXPECT_EQ(kind->recordName, *c.record) << c.file;
        EXPECT_EQ(kind->isConflictCopy, c.conflict) << c.file;
    }
}
