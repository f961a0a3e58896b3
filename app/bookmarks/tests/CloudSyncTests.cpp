// Two devices, each with its own store of saved conversions, kept in step through one cloud: the
// in-memory fake service, or one shared sync folder. Virtual time; the engines' queues are
// drained, never waited on by the clock.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <fstream>
#include <limits>

#include "app/bookmarks/QuondelTapeItemSyncedType.hpp"
#include "platform/cloud/FakeCloudDatabase.hpp"
#include "platform/cloud/FolderCloudDatabase.hpp"
#include "platform/cloud/RecordFile.hpp"
#include "platform/cloud/SyncEngine.hpp"
#include "support/BookmarkStoreTest.hpp"

namespace {

// Chooses the cloud that make() builds; tests named CloudSyncFake run with fake alone.
enum class Backend { fake, folder };
constexpr const char* container = "iCloud.com.halvenworks.quondel";

// Members are destroyed in reverse order: the engine goes first, then the database and the store,
// and last the folder holding their files.
struct Device {
    varnel_testing::TempDir dir;
    std::shared_ptr<QuondelDBManager> store;
    std::shared_ptr<cloud::CloudDatabase> database;
    std::unique_ptr<cloud::SyncEngine> engine;

    Device(std::shared_ptr<cloud::CloudDatabase> db) : database(std::move(db)) {
        store = QuondelDBManager::open(dir.path() / "store.sqlite").value();
    }
    void start() {
        // Each call names the same state file, so an engine started after an earlier one was reset
        // finds the sync state left in dir, even if database was replaced in between.
        cloud::SyncEngine::Configuration c;
        c.types.push_back(std::make_shared<QuondelTapeItemSyncedType>(store->file()));
        c.database = database;
        c.stateFile = dir.path() / "sync-state.sqlite";
        engine = std::make_unique<cloud::SyncEngine>(std::move(c));
        engine->setDiagnosticLogging(true);
    }
    // Gives nullopt when the store returns nothing for the uuid, so comparing the result with a
    // whole item also fails when the item is missing.
    std::optional<QuondelTapeItem> item(const std::string& uuid) const {
        auto found = store->fetchItems({uuid});
        if (found.empty()) return std::nullopt;
        return found.front();
    }
};

// Runs the main loop and both engines until neither has work left; each device fetches once
// more at the end, as a push of the other's change would make it.
void settle(Device& a, Device& b) {
    // The counts are fixed: four rounds of six passes, as work done on one queue can put work on
    // another. The syncNow() calls closing a round let the next one bring each device what the
    // other has sent. The virtual clock is not moved here, so a retry waiting for its delay needs
    // time.advance() first.
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 6; ++i) {
            foundation::RunLoop::main().runUntilIdle();
            a.engine->waitUntilIdle();
            b.engine->waitUntilIdle();
        }
        a.engine->syncNow();
        b.engine->syncNow();
    }
    a.engine->waitUntilIdle();
    b.engine->waitUntilIdle();
    foundation::RunLoop::main().runUntilIdle();
}

QuondelTapeItem bookmark(const std::string& title) {
    auto item = BookmarkStoreTest::record(title, BookmarkStoreTest::at(0));
    item.inputValue = 12.5;
    return item;
}

// Matches part of a line, so whatever surrounds the text is ignored. The capture must exist before
// the work that logs.
bool logged(const varnel_testing::ConsoleCapture& console, const std::string& text) {
    for (const auto& line : console.lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

class CloudSync : public ::testing::TestWithParam<Backend> {
  protected:
    // Declared first and so destroyed last: the virtual clock outlasts the devices, which are
    // declared at the end and go before the pushes, server and folder.
    varnel_testing::VirtualTime time;
    varnel_testing::TempDir syncFolder;
    std::shared_ptr<cloud::FakeCloudServer> server = std::make_shared<cloud::FakeCloudServer>();
    cloud::RemoteNotifications pushes;
    std::shared_ptr<cloud::FakeCloudDatabase> fakeA, fakeB;
    std::unique_ptr<Device> a, b;

    void SetUp() override {
        a = std::make_unique<Device>(make(fakeA, "A"));
        b = std::make_unique<Device>(make(fakeB, "B"));
        a->start();
        b->start();
        // Lets the first syncs finish, so that a test's changes and its counts of attempts start
        // from idle engines.
        settle();
    }

    // What joins the devices is the shared `server` or the shared `syncFolder`. The client name
    // goes to the folder databases; `fake` is filled for the fake backend and stays null for the
    // folder.
    std::shared_ptr<cloud::CloudDatabase> make(std::shared_ptr<cloud::FakeCloudDatabase>& fake,
                                               const char* client) {
        if (GetParam() == Backend::fake)
            return fake = std::make_shared<cloud::FakeCloudDatabase>(server, pushes);
        return std::make_shared<cloud::FolderCloudDatabase>(syncFolder.path(), container, client, pushes);
    }
    // A third client writing straight to the cloud.
    std::shared_ptr<cloud::CloudDatabase> other() {
        std::shared_ptr<cloud::FakeCloudDatabase> unused;
        return make(unused, "C");
    }

    // The :: is needed, because inside the class the member's name hides the free function.
    void settle() { ::settle(*a, *b); }
};

} // namespace

TEST_P(CloudSync, AddedOnOneDeviceAppearsOnTheOtherWithEveryField) {
    auto item = bookmark("rent");
    item.created_location_lat = 1.25;
    item.isPrivate = true;
    ASSERT_TRUE(a->store->add(item));
    settle();
    EXPECT_EQ(b->item(item.uuid), item);
}

TEST_P(CloudSync, SoftDeletedRecordGoesEverywhereAndIsPurged) {
    auto item = bookmark("groceries");
    ASSERT_TRUE(a->store->add(item));
    settle();
    // Without this check, the absence tested below could also mean that the item had not reached b
    // at all.
    ASSERT_TRUE(b->item(item.uuid));

    ASSERT_TRUE(a->store->softDeleteItems({item.uuid}));
    settle();
    EXPECT_FALSE(b->item(item.uuid));
    EXPECT_FALSE(a->item(item.uuid)) << "the marked record is purged once its deletion went out";
    // With the folder backend `server` is connected to nothing, so finding it empty would prove
    // nothing.
    if (GetParam() == Backend::fake) {
        EXPECT_TRUE(server->records({"QuondelTapeItemsZone"}).empty());
    }
}

TEST_P(CloudSync, EditsOfDifferentFieldsOnTwoDevicesBothSurvive) {
    auto item = bookmark("before");
    ASSERT_TRUE(a->store->add(item));
    settle();
    // Both edit before either hears of the other.
    ASSERT_TRUE(a->store->updateItem(item.uuid, "after"));
    // There was no settle() since a's edit, so b changes inputValue on a record whose title is
    // still "before".
    ASSERT_TRUE(b->store->updateItem(item.uuid, std::nullopt, std::nullopt, std::nullopt, 99.0));
    settle();
    for (Device* device : {a.get(), b.get()}) {
        auto stored = device->item(item.uuid);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->title, "after");
        EXPECT_EQ(stored->inputValue, 99.0);
    }
    EXPECT_EQ(a->item(item.uuid), b->item(item.uuid));
}

TEST_P(CloudSync, RecordRemovedOnOneDeviceWhileTheOtherMarkedItToo) {
    auto item = bookmark("twice");
    ASSERT_TRUE(a->store->add(item));
    settle();
    ASSERT_TRUE(a->store->softDeleteItems({item.uuid}));
    // b marks its copy before hearing of a's deletion, so one of the two reaches the cloud second;
    // the purge must still happen on both sides.
    ASSERT_TRUE(b->store->softDeleteItems({item.uuid}));
    settle();
    EXPECT_FALSE(a->item(item.uuid));
    EXPECT_FALSE(b->item(item.uuid));
}

TEST_P(CloudSync, ARecordWithANumberThatIsNotFiniteIsRefusedAndTheOthersAreStored) {
    varnel_testing::ConsoleCapture console;
    auto cloud = other();
    std::vector<cloud::CloudRecord> records;
    for (int i = 0; i < 6; ++i) {
        auto item = bookmark("incoming " + std::to_string(i));
        // Index 3 alone gets a NaN latitude: of six records five are good, which gives the 5
        // stored and the 1 set aside below.
        if (i == 3) item.created_location_lat = std::numeric_limits<double>::quiet_NaN();
        cloud::CloudRecord record{"QuondelTapeItem", {item.uuid, {QuondelTapeItemSyncedType::zoneName}}, {}};
        for (auto& [key, value] : item.recordFields())
            record.fields.insert_or_assign(key, value);
        records.push_back(std::move(record));
    }
    ASSERT_TRUE(cloud->modifyRecords(records, {}));
    settle();
    const std::string bad = records[3].recordID.recordName;
    for (Device* device : {a.get(), b.get()}) {
        EXPECT_EQ(device->store->fetchAllItems().size(), 5u) << "the five good records arrive";
        EXPECT_FALSE(device->item(bad)) << "the record that is not finite is not stored";
        EXPECT_EQ(device->engine->status().setAside, 1u);
    }
    EXPECT_TRUE(logged(console, "set aside " + bad + " (storing: a number that is not finite)"));

    // Tried again on its own, later; a good version then wins as usual.
    time.advance(1);
    // The cloud still holds the NaN, so this second try is refused as well.
    settle();
    EXPECT_FALSE(a->item(bad));
    // Carries the latitude alone. The title still reads "incoming 3" afterwards, so the write
    // merges into the cloud's record and leaves the fields it does not name.
    cloud::CloudRecord fixed{
        "QuondelTapeItem", records[3].recordID, {{"created_location_lat", foundation::PropertyValue(1.5)}}};
    ASSERT_TRUE(cloud->modifyRecords({fixed}, {}));
    settle();
    for (Device* device : {a.get(), b.get()}) {
        auto stored = device->item(bad);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->created_location_lat, 1.5);
        EXPECT_EQ(stored->title, "incoming 3");
        EXPECT_EQ(device->engine->status().setAside, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudSync, ::testing::Values(Backend::fake, Backend::folder),
                         [](const auto& info) { return info.param == Backend::fake ? "fake" : "folder"; });

using CloudSyncFake = CloudSync;

TEST_P(CloudSyncFake, ServerBusyBatchIsRetriedAfterItsDelayAndNothingIsLost) {
    // Arms one failure: a's next modifyRecords is answered as busy with a delay of 30 seconds, and
    // later ones go through.
    fakeA->failNext(cloud::FakeCloudDatabase::serverBusy(30), 1,
                    cloud::FakeCloudDatabase::Operation::modifyRecords);
    const int before = fakeA->attempts(cloud::FakeCloudDatabase::Operation::modifyRecords);
    auto first = bookmark("one"), second = bookmark("two");
    ASSERT_TRUE(a->store->add(first));
    ASSERT_TRUE(a->store->add(second));
    // settle() would call syncNow() on both devices; running just a's queues shows the state
    // between the failed send and its retry.
    foundation::RunLoop::main().runUntilIdle();
    a->engine->waitUntilIdle();
    EXPECT_TRUE(a->engine->isRetryScheduled());
    EXPECT_TRUE(server->records({"QuondelTapeItemsZone"}).empty());

    // Asking again before the delay sends nothing.
    a->engine->syncNow();
    a->engine->waitUntilIdle();
    // One attempt covered both bookmarks, and the early syncNow() added none.
    EXPECT_EQ(fakeA->attempts(cloud::FakeCloudDatabase::Operation::modifyRecords), before + 1);

    time.advance(30);
    settle();
    EXPECT_FALSE(a->engine->isRetryScheduled());
    EXPECT_EQ(server->records({"QuondelTapeItemsZone"}).size(), 2u);
    EXPECT_TRUE(b->item(first.uuid));
    EXPECT_TRUE(b->item(second.uuid));
}

TEST_P(CloudSyncFake, NetworkDownBacksOffThenCatchesUp) {
    fakeA->setNetworkAvailable(false);
    auto item = bookmark("offline");
    ASSERT_TRUE(a->store->add(item));
    foundation::RunLoop::main().runUntilIdle();
    a->engine->waitUntilIdle();
    EXPECT_TRUE(a->engine->isRetryScheduled());
    fakeA->setNetworkAvailable(true);
    // settle() leaves the clock standing, so the delay of the waiting retry has to be passed here.
    time.advance(1);
    settle();
    EXPECT_TRUE(b->item(item.uuid));
}

TEST_P(CloudSyncFake, DiagnosticLogNamesRecordsButNoValues) {
    varnel_testing::ConsoleCapture console;
    a->engine->setDiagnosticLogging(true);
    auto item = bookmark("Secret title");
    item.inputCurrency = "XAU";
    ASSERT_TRUE(a->store->add(item));
    settle();
    std::string log;
    for (const auto& line : console.lines())
        log += line + "\n";
    // This check gives the next two their worth: with an empty log both would pass, whatever the
    // engine did with values.
    EXPECT_NE(log.find(item.uuid), std::string::npos) << log;
    EXPECT_EQ(log.find("Secret"), std::string::npos) << log;
    EXPECT_EQ(log.find("XAU"), std::string::npos) << log;
}

TEST_P(CloudSyncFake, IncomingRecordTakesItsIdentityFromItsNameAndOnlyKnownFields) {
    auto item = bookmark("named");
    ASSERT_TRUE(a->store->add(item));
    settle();
    // Another client writes a record whose uuid field disagrees with its name, with a field of
    // the wrong kind and one the record does not have.
    cloud::FakeCloudDatabase other(server, pushes);
    // The record's name is a new uuid, while its uuid field names the item a already saved. The
    // name must win, so a second item appears and the first is not overwritten.
    cloud::CloudRecord record{
        "QuondelTapeItem", {"ABCDEF01-0000-4000-8000-000000000001", {"QuondelTapeItemsZone"}}, {}};
    record.fields["uuid"] = foundation::PropertyValue(item.uuid);
    record.fields["title"] = foundation::PropertyValue(std::string("forged"));
    record.fields["inputCurrency"] = foundation::PropertyValue(std::string("USD"));
    record.fields["outputCurrency"] = foundation::PropertyValue(std::string("EUR"));
    // An integer is accepted for a floating-point field: 3 arrives as 3.0.
    record.fields["inputValue"] = foundation::PropertyValue(std::int64_t{3});
    record.fields["conversionRate"] = foundation::PropertyValue(0.9);
    // A string is not converted to a flag: isPrivate stays false, and the rest of the record is
    // stored all the same.
    record.fields["isPrivate"] = foundation::PropertyValue(std::string("yes"));
    record.fields["extra"] = foundation::PropertyValue(std::string("x"));
    ASSERT_TRUE(other.modifyRecords({record}, {}));
    settle();
    auto arrived = b->item("ABCDEF01-0000-4000-8000-000000000001");
    ASSERT_TRUE(arrived);
    EXPECT_EQ(arrived->title, "forged");
    EXPECT_EQ(arrived->inputValue, 3.0);
    EXPECT_FALSE(arrived->isPrivate);
    EXPECT_EQ(b->item(item.uuid)->title, "named") << "the record of the uuid field is untouched";
}

// The folder backend leaves fakeA and fakeB null, so these tests cannot run with it.
INSTANTIATE_TEST_SUITE_P(Fake, CloudSyncFake, ::testing::Values(Backend::fake),
                         [](const auto&) { return std::string("fake"); });

// GoogleTest expands parameterised suites when it is initialised, after the TEST_P registrations,
// so this test runs although it follows the instantiation.
TEST_P(CloudSyncFake, RemoteChangeNotificationMakesTheEngineFetch) {
    using Op = cloud::FakeCloudDatabase::Operation;
    // The total already includes the fetches of SetUp(), so the test looks at the difference,
    // which must be exactly one.
    const int before = fakeB->attempts(Op::fetchChanges);
    foundation::NotificationCenter::defaultCenter().post("cloudKitDataDidChangeRemotely");
    b->engine->waitUntilIdle();
    EXPECT_EQ(fakeB->attempts(Op::fetchChanges), before + 1);
}

namespace {

// Two devices on one sync folder whose files a sync tool may leave damaged; each device can be
// launched again (a new catalog of the folder, which lists every record anew).
class FolderDevices : public ::testing::Test {
  protected:
    varnel_testing::VirtualTime time;
    varnel_testing::TempDir syncFolder;
    cloud::RemoteNotifications pushes;
    varnel_testing::ConsoleCapture console;
    std::unique_ptr<Device> a, b;

    void SetUp() override {
        a = std::make_unique<Device>(folder("A"));
        b = std::make_unique<Device>(folder("B"));
        a->start();
        b->start();
        settle();
    }
    std::shared_ptr<cloud::CloudDatabase> folder(const char* client) {
        return std::make_shared<cloud::FolderCloudDatabase>(syncFolder.path(), container, client, pushes);
    }
    void launchAgain() {
        // Both engines are reset before start(), which builds the new engine before assigning it;
        // otherwise old and new would share one state file for a moment. Each Device keeps its dir
        // and store, so what was synced before is still there.
        a->engine.reset();
        b->engine.reset();
        a->database = folder("A");
        b->database = folder("B");
        a->start();
        b->start();
        settle();
    }
    void settle() { ::settle(*a, *b); }
    std::filesystem::path fileOf(const std::string& uuid) const {
        return syncFolder.path() / container / QuondelTapeItemSyncedType::zoneName / (uuid + ".json");
    }
    // Binary mode keeps the bytes as they are; a missing file reads as an empty string.
    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void write(const std::filesystem::path& path, const std::string& content) {
        // The unnamed stream is destroyed at the end of the statement, so the file is closed
        // before the caller lets an engine read it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    }
    // The file's record with `title` written over by another client, as a sync tool brings it.
    static std::string withTitle(const std::string& good, const std::string& uuid, const std::string& title) {
        auto file = cloud::RecordFile::parse(good);
        // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is
        // recorded here and the next line hands back `good` unchanged.
        EXPECT_TRUE(file);
        if (!file) return good;
        cloud::CloudRecord change{"QuondelTapeItem",
                                  {uuid, {QuondelTapeItemSyncedType::zoneName}},
                                  {{"title", foundation::PropertyValue(title)}}};
        file->write(change, foundation::Date::now().timeIntervalSinceReferenceDate, "C");
        return file->serialize();
    }
};

// The name becomes part of the test's name, so it must be unique and hold just letters, digits and
// underscores.
struct Damage {
    const char* name;
    std::function<std::string(const std::string& good)> make;
};

// FolderDevices is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DamagedFile : public FolderDevices, public ::testing::WithParamInterface<Damage> {};

} // namespace

TEST_P(DamagedFile, AtLaunchKeepsTheRecordOnBothDevicesUntilAGoodVersionComes) {
    auto item = bookmark("damaged at launch");
    ASSERT_TRUE(a->store->add(item));
    settle();
    ASSERT_TRUE(b->item(item.uuid));
    const std::string good = read(fileOf(item.uuid));
    const std::string damaged = GetParam().make(good);
    write(fileOf(item.uuid), damaged);

    launchAgain();
    for (Device* device : {a.get(), b.get()}) {
        EXPECT_EQ(device->item(item.uuid), item) << "an unreadable file is no deletion";
        EXPECT_EQ(device->engine->status().unreadable, 1u);
    }
    EXPECT_EQ(read(fileOf(item.uuid)), damaged) << "the file is left as it is";
    EXPECT_TRUE(logged(console, "cannot read " + item.uuid));

    // Built from the intact copy, since the damaged text may not parse.
    write(fileOf(item.uuid), withTitle(good, item.uuid, "repaired"));
    time.advance(1);
    settle();
    for (Device* device : {a.get(), b.get()}) {
        ASSERT_TRUE(device->item(item.uuid));
        EXPECT_EQ(device->item(item.uuid)->title, "repaired");
        EXPECT_EQ(device->engine->status().unreadable, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedFile,
    ::testing::Values(
        Damage{"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        Damage{"empty", [](const std::string&) { return std::string(); }},
        Damage{"notJson", [](const std::string&) { return std::string("\x01\x02 not a record"); }},
        Damage{"otherRecordType",
               [](const std::string& good) {
                   // The type must occur in the file: if find() gave npos, replace() would throw
                   // std::out_of_range.
                   std::string text = good;
                   const std::string type = "\"QuondelTapeItem\"";
                   text.replace(text.find(type), type.size(), "\"Note\"");
                   return text;
               }},
        Damage{"fieldsOfTheWrongShape",
               [](const std::string&) {
                   // Well-formed JSON with the right record type, so neither syntax nor type gives
                   // it away.
                   return std::string(R"({"recordType": "QuondelTapeItem", "recordName": "x", )"
                                      R"("fields": {"title": "plain"}})");
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FolderDevices, ABadFileAmongTenChangesLetsTheOtherNineThroughAndWaitsItsTurn) {
    std::vector<QuondelTapeItem> items;
    for (int i = 0; i < 10; ++i) {
        items.push_back(bookmark("before " + std::to_string(i)));
        ASSERT_TRUE(a->store->add(items.back()));
    }
    settle();
    ASSERT_EQ(b->store->fetchAllItems().size(), 10u);
    const std::string bad = items[3].uuid;
    const std::string good = read(fileOf(bad));
    write(fileOf(bad), good.substr(0, good.size() / 3));

    // The damaged record is edited too, so a has one send that cannot succeed next to nine that
    // can.
    for (const auto& item : items)
        ASSERT_TRUE(a->store->updateItem(item.uuid, "after"));
    settle();
    for (const auto& item : items)
        EXPECT_EQ(b->item(item.uuid)->title, item.uuid == bad ? "before 3" : "after") << item.uuid;
    EXPECT_EQ(a->engine->status().setAside, 1u);
    EXPECT_FALSE(a->engine->isRetryScheduled()) << "the others went through: no retry of the whole";
    EXPECT_TRUE(logged(console, "set aside " + bad + " (sending: storageFailure); trying it again in 1 s"));

    // Its own retry after its delay, which then grows.
    time.advance(1);
    // The second try meets the same damaged file, and the delay goes from 1 s to 2 s.
    settle();
    EXPECT_TRUE(logged(console, "set aside " + bad + " (sending: storageFailure); trying it again in 2 s"));

    // Once the sync tool has finished the file, the edit goes out.
    write(fileOf(bad), good);
    time.advance(2);
    settle();
    // The restored file still held "before 3", so "after" on b shows that a's waiting edit was
    // kept and then sent.
    EXPECT_EQ(b->item(bad)->title, "after");
    EXPECT_EQ(a->engine->status().setAside, 0u);
}
