/*
 * Runs the file-backed key-value store, its fake and the text form of PropertyValue through their
 * contracts. Two stores opened on one temporary folder stand for two devices: one writes, the
 * other picks the change up through synchronize or its watcher and posts a notification, whose
 * keys changedKeysOf extracts. Other tests put something unfit where the store's file or folder
 * belongs, then check the console lines, the values in memory and the files outside.
 */
#include <algorithm>
#include <fstream>
#include <functional>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/foundation/CloudKeyValueStore.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"

using namespace foundation;

namespace {
// A missing userInfo, a missing entry and a value that is not a list of strings all give an empty
// list, just like a notification without changes.
std::vector<std::string> changedKeysOf(const Notification& n) {
    if (!n.userInfo) return {};
    auto it = n.userInfo->find(kCloudKeyValueStoreChangedKeysKey);
    if (it == n.userInfo->end()) return {};
    return it->second.stringList().value_or(std::vector<std::string>{});
}
} // namespace

TEST(CloudKeyValueStore, AnotherDevicesWritesArriveWithTheChangedKeys) {
    varnel_testing::TempDir dir;
    NotificationCenter center;
    auto mine = std::make_shared<FileCloudKeyValueStore>(dir.path(), center);
    auto theirs = std::make_shared<FileCloudKeyValueStore>(dir.path(), center);
    std::vector<std::vector<std::string>> seen;
    std::vector<const void*> senders;
    // With nullptr as the sender the observer hears both stores, which share this center;
    // `senders` then tells whose announcement came.
    auto token = center.addObserver(std::string(kCloudKeyValueStoreDidChangeExternallyNotification), nullptr,
                                    [&](const Notification& n) {
                                        seen.push_back(changedKeysOf(n));
                                        senders.push_back(n.object);
                                    });
    // Both stores must know "same" before the exchange under test, or its removal would be no
    // change for `mine`. Whatever this first exchange announces is dropped by the two clears.
    mine->set(PropertyValue("kept"), "same");
    theirs->synchronize();
    seen.clear();
    senders.clear();

    theirs->set(PropertyValue(true), "isInputAtBottom");
    theirs->set(PropertyValue(std::vector<std::string>{"USD"}), "favouriteCurrencies");
    theirs->removeObjectForKey("same");
    EXPECT_FALSE(mine->objectForKey("isInputAtBottom")); // not before the exchange
    EXPECT_TRUE(seen.empty());                           // own writes are not announced
    ASSERT_TRUE(mine->synchronize());
    // Two sets and one removal arrive as a single notification; the keys are sorted because their
    // order is not checked.
    ASSERT_EQ(seen.size(), 1u);
    auto keys = seen[0];
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"favouriteCurrencies", "isInputAtBottom", "same"}));
    EXPECT_EQ(senders[0], mine.get());
    EXPECT_EQ(mine->objectForKey("isInputAtBottom"), PropertyValue(true));
    EXPECT_FALSE(mine->objectForKey("same"));
    mine->synchronize(); // nothing new
    EXPECT_EQ(seen.size(), 1u);
    // Kept across instances (the folder is the cloud).
    FileCloudKeyValueStore later(dir.path(), center);
    EXPECT_EQ(later.dictionaryRepresentation().size(), 2u);
}

TEST(CloudKeyValueStore, TheWatcherAnnouncesOtherWritesOnTheMainLoop) {
    varnel_testing::TempDir dir;
    NotificationCenter center;
    auto mine = std::make_shared<FileCloudKeyValueStore>(dir.path(), center);
    mine->startWatching();
    FileCloudKeyValueStore theirs(dir.path(), center);
    std::vector<std::string> keys;
    auto token = center.addObserver(std::string(kCloudKeyValueStoreDidChangeExternallyNotification),
                                    mine.get(), [&](const Notification& n) { keys = changedKeysOf(n); });
    // Nobody calls synchronize on `mine` here: the watcher has to notice the write, and runUntil
    // below turns the main loop until the observer has run.
    theirs.set(PropertyValue(1), "storedWindowOrder");
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return !keys.empty(); }, 10));
    EXPECT_EQ(keys, (std::vector<std::string>{"storedWindowOrder"}));
    mine->stopWatching();
    RunLoop::main().reset();
}

// The folder is shared with other devices: what lies there as store.json may be anything.
TEST(CloudKeyValueStore, AStoreFileThatIsNoFileIsReportedAndNeverEndsTheProgram) {
    varnel_testing::TempDir dir;
    NotificationCenter center;
    const auto file = dir.path() / "store.json";
    const auto outside = dir.path() / "elsewhere.json";
    ASSERT_TRUE(files::writeAtomically(outside, R"({"stolen":"s:outside"})").isSuccess());
    // Each plant would upset a plain read differently: /dev/zero never ends, opening a FIFO
    // without a writer blocks, the outward link leads to readable JSON, and the last is merely
    // large.
    const std::vector<std::pair<const char*, std::function<void()>>> plants = {
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link out of the folder", [&] { std::filesystem::create_symlink(outside, file); }},
        {"64 MB",
         [&] {
             // Only the brace is written; resize_file then extends the file with zero bytes to 64
             // << 20 = 67,108,864, so it still starts like JSON.
             std::ofstream(file) << "{";
             std::filesystem::resize_file(file, 64u << 20);
         }},
    };
    for (const auto& [name, plant] : plants) {
        SCOPED_TRACE(name);
        {
            // A store writes true first, and its scope ends before the file is swapped. The remove
            // below is needed because creating a link or a FIFO fails on a name that exists.
            FileCloudKeyValueStore mine(dir.path(), center);
            mine.set(PropertyValue(true), "isInputAtBottom");
        }
        std::filesystem::remove(file);
        plant();
        varnel_testing::ConsoleCapture console;
        varnel_testing::PeakMemory memory;
        FileCloudKeyValueStore mine(dir.path(), center);
        EXPECT_TRUE(mine.dictionaryRepresentation().empty());
        EXPECT_FALSE(mine.synchronize());
        // 100 << 20 is 104,857,600 bytes, a bound that reading on and on from /dev/zero would
        // break.
        EXPECT_LT(memory.growthBytes(), 100u << 20);
        const auto lines = console.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
            return line.starts_with("Cloud key-value store: cannot read " + file.string());
        }));
        // A write puts a store of our own in its place; nothing outside the folder changes.
        mine.set(PropertyValue(false), "isInputAtBottom");
        EXPECT_FALSE(std::filesystem::is_symlink(file));
        FileCloudKeyValueStore later(dir.path(), center);
        // False, not the true of the first store, shows that the value read back is the one
        // written over the plant.
        EXPECT_EQ(later.dictionaryRepresentation(),
                  (PropertyDictionary{{"isInputAtBottom", PropertyValue(false)}}));
        std::filesystem::remove(file);
    }
    EXPECT_EQ(files::read(outside).value(), R"({"stolen":"s:outside"})");
}

// A store folder that is a link leads out of the sync folder: nothing is read or written there.
TEST(CloudKeyValueStore, AStoreFolderThatIsALinkIsNeitherReadNorWritten) {
    varnel_testing::TempDir dir, elsewhere;
    NotificationCenter center;
    ASSERT_TRUE(files::writeAtomically(elsewhere.path() / "store.json", R"({"stolen":"s:outside"})"));
    const auto folder = dir.path() / "cloud-key-value-store";
    // Here store.json is an ordinary file and the link is one level up, so looking at the last
    // path component alone would miss it.
    std::filesystem::create_directory_symlink(elsewhere.path(), folder);
    varnel_testing::ConsoleCapture console;
    FileCloudKeyValueStore mine(folder, center);
    EXPECT_TRUE(mine.dictionaryRepresentation().empty());
    EXPECT_FALSE(mine.synchronize());
    EXPECT_TRUE(console.contains("Cloud key-value store: cannot read " + (folder / "store.json").string() +
                                 ": a symbolic link, not followed"));
    mine.set(PropertyValue(true), "isInputAtBottom");
    EXPECT_EQ(mine.objectForKey("isInputAtBottom"), PropertyValue(true)) << "kept in the process";
    EXPECT_TRUE(console.contains("Cloud key-value store: cannot write " + (folder / "store.json").string()));
    std::vector<std::string> outside;
    // The whole listing is compared, so a temporary file left there by the failed write would show
    // up as well.
    for (const auto& entry : std::filesystem::directory_iterator(elsewhere.path()))
        outside.push_back(entry.path().filename().string());
    EXPECT_EQ(outside, std::vector<std::string>{"store.json"});
    EXPECT_EQ(files::read(elsewhere.path() / "store.json").value(), R"({"stolen":"s:outside"})");
}

TEST(CloudKeyValueStore, FakeRecordsAndSimulatesExternalChanges) {
    NotificationCenter center;
    FakeCloudKeyValueStore fake(center);
    std::vector<std::string> keys;
    auto token = center.addObserver(std::string(kCloudKeyValueStoreDidChangeExternallyNotification), nullptr,
                                    [&](const Notification& n) { keys = changedKeysOf(n); });
    fake.set(PropertyValue(1), "a");
    fake.set(PropertyValue(2), "b");
    fake.synchronize();
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(fake.writtenKeys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(fake.synchronizeCount(), 1);
    // Takes the new values and then the keys to remove; the notification names them in that same
    // order, and the fake's contents change to match.
    fake.simulateExternalChange({{"c", PropertyValue(3)}}, {"a"});
    EXPECT_EQ(keys, (std::vector<std::string>{"c", "a"}));
    EXPECT_FALSE(fake.objectForKey("a"));
    EXPECT_EQ(fake.objectForKey("c"), PropertyValue(3));
}

TEST(CloudKeyValueStore, DefaultDirectoryFollowsTheEnvironment) {
    varnel_testing::TempHome home;
    {
        // Both variables are cleared so that the environment of the test run cannot decide the
        // result.
        varnel_testing::ScopedEnv env("VARNEL_CLOUD_KV_DIR", std::nullopt);
        varnel_testing::ScopedEnv sync("VARNEL_SYNC_FOLDER", std::nullopt);
        EXPECT_EQ(FileCloudKeyValueStore::defaultDirectory(),
                  home.path() / "group.com.halvenworks.quondel/Library/CloudSync/cloud-key-value-store");
        // The records' sync folder carries the store too.
        varnel_testing::ScopedEnv chosen("VARNEL_SYNC_FOLDER", "/srv/sync");
        EXPECT_EQ(FileCloudKeyValueStore::defaultDirectory(),
                  std::filesystem::path("/srv/sync/cloud-key-value-store"));
    }
    // This variable names the store's folder itself, so nothing is appended, whereas
    // VARNEL_SYNC_FOLDER gets cloud-key-value-store added.
    varnel_testing::ScopedEnv env("VARNEL_CLOUD_KV_DIR", "/srv/cloud");
    EXPECT_EQ(FileCloudKeyValueStore::defaultDirectory(), std::filesystem::path("/srv/cloud"));
}

TEST(PropertyValue, TaggedTextKeepsKindsAndRejectsOtherShapes) {
    // Mixes a fraction, an integer, raw bytes and a date, nested in a list and a dictionary, so
    // equality after the round trip needs each kind kept.
    PropertyValue v(PropertyDictionary{
        {"n", PropertyValue(1.5)},
        {"i", PropertyValue(2)},
        {"l", PropertyValue(PropertyList{PropertyValue(Data{1, 2, 3}), PropertyValue(Date{5})})}});
    auto back = PropertyValue::parse(v.serialize());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);
    // Among these, {} has no tag, [1] is no object, "i" holds a fraction, and the last carries two
    // tags at once.
    for (const char* bad :
         {"", "{}", "[1]", "{\"i\":1.5}", "{\"d\":\"@@@@\"}", "{\"x\":1}", "{\"i\":1,\"s\":\"a\"}"})
        EXPECT_FALSE(PropertyValue::parse(bad)) << bad;
}
