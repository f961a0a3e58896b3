// The folder backend as two machines see one replicated sync folder: records as files, files
// that change, vanish or are half-written underneath, and a sync tool's conflict copies.
#include <gtest/gtest.h>

#include <fstream>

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
