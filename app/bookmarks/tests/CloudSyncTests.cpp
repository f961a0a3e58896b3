// Two devices, each with its own store of saved conversions, kept in step through one cloud: the
// in-memory fake service, or one shared sync folder. Virtual time; the engines' queues are
// drained, never waited on by the clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/bookmarks/QuondelTapeItemSyncedType.hpp"
#include "platform/cloud/FakeCloudDatabase.hpp"
#include "platform/cloud/FolderCloudDatabase.hpp"
#include "platform/cloud/SyncEngine.hpp"
#include "support/BookmarkStoreTest.hpp"

namespace {

enum class Backend { fake, folder };

struct Device {
    varnel_testing::TempDir dir;
    std::shared_ptr<QuondelDBManager> store;
    std::shared_ptr<cloud::CloudDatabase> database;
    std::unique_ptr<cloud::SyncEngine> engine;

    Device(std::shared_ptr<cloud::CloudDatabase> db) : database(std::move(db)) {
        store = QuondelDBManager::open(dir.path() / "store.sqlite").value();
    }
    void start() {
        cloud::SyncEngine::Configuration c;
        c.types.push_back(std::make_shared<QuondelTapeItemSyncedType>(store->file()));
        c.database = database;
        c.stateFile = dir.path() / "sync-state.sqlite";
        engine = std::make_unique<cloud::SyncEngine>(std::move(c));
    }
    std::optional<QuondelTapeItem> item(const std::string& uuid) const {
        auto found = store->fetchItems({uuid});
        if (found.empty()) return std::nullopt;
        return found.front();
    }
};

class CloudSync : public ::testing::TestWithParam<Backend> {
  protected:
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
        settle();
    }

    std::shared_ptr<cloud::CloudDatabase> make(std::shared_ptr<cloud::FakeCloudDatabase>& fake,
                                               const char* client) {
        if (GetParam() == Backend::fake)
            return fake = std::make_shared<cloud::FakeCloudDatabase>(server, pushes);
        return std::make_shared<cloud::FolderCloudDatabase>(syncFolder.path(),
                                                            "iCloud.com.halvenworks.quondel", client, pushes);
    }

    // Runs the main loop and both engines until neither has work left; each device fetches once
    // more at the end, as a push of the other's change would make it.
    void settle() {
        for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < 6; ++i) {
                foundation::RunLoop::main().runUntilIdle();
                a->engine->waitUntilIdle();
                b->engine->waitUntilIdle();
            }
            a->engine->syncNow();
            b->engine->syncNow();
        }
        a->engine->waitUntilIdle();
        b->engine->waitUntilIdle();
        foundation::RunLoop::main().runUntilIdle();
    }

    static QuondelTapeItem bookmark(const std::string& title) {
        auto item = BookmarkStoreTest::record(title, BookmarkStoreTest::at(0));
        item.inputValue = 12.5;
        return item;
    }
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
    ASSERT_TRUE(b->item(item.uuid));

    ASSERT_TRUE(a->store->softDeleteItems({item.uuid}));
    settle();
    EXPECT_FALSE(b->item(item.uuid));
    EXPECT_FALSE(a->item(item.uuid)) << "the marked record is purged once its deletion went out";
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
    ASSERT_TRUE(b->store->softDeleteItems({item.uuid}));
    settle();
    EXPECT_FALSE(a->item(item.uuid));
    EXPECT_FALSE(b->item(item.uuid));
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudSync, ::testing::Values(Backend::fake, Backend::folder),
                         [](const auto& info) { return info.param == Backend::fake ? "fake" : "folder"; });

using CloudSyncFake = CloudSync;

TEST_P(CloudSyncFake, ServerBusyBatchIsRetriedAfterItsDelayAndNothingIsLost) {
    fakeA->failNext(cloud::FakeCloudDatabase::serverBusy(30), 1,
                    cloud::FakeCloudDatabase::Operation::modifyRecords);
    const int before = fakeA->attempts(cloud::FakeCloudDatabase::Operation::modifyRecords);
    auto first = bookmark("one"), second = bookmark("two");
    ASSERT_TRUE(a->store->add(first));
    ASSERT_TRUE(a->store->add(second));
    foundation::RunLoop::main().runUntilIdle();
    a->engine->waitUntilIdle();
    EXPECT_TRUE(a->engine->isRetryScheduled());
    EXPECT_TRUE(server->records({"QuondelTapeItemsZone"}).empty());

    // Asking again before the delay sends nothing.
    a->engine->syncNow();
    a->engine->waitUntilIdle();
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
    cloud::CloudRecord record{
        "QuondelTapeItem", {"ABCDEF01-0000-4000-8000-000000000001", {"QuondelTapeItemsZone"}}, {}};
    record.fields["uuid"] = foundation::PropertyValue(item.uuid);
    record.fields["title"] = foundation::PropertyValue(std::string("forged"));
    record.fields["inputValue"] = foundation::PropertyValue(std::string("lots"));
    record.fields["extra"] = foundation::PropertyValue(std::string("x"));
    ASSERT_TRUE(other.modifyRecords({record}, {}));
    settle();
    auto arrived = b->item("ABCDEF01-0000-4000-8000-000000000001");
    ASSERT_TRUE(arrived);
    EXPECT_EQ(arrived->title, "forged");
    EXPECT_EQ(arrived->inputValue, 0.0);
    EXPECT_EQ(b->item(item.uuid)->title, "named") << "the record of the uuid field is untouched";
}

INSTANTIATE_TEST_SUITE_P(Fake, CloudSyncFake, ::testing::Values(Backend::fake),
                         [](const auto&) { return std::string("fake"); });

TEST_P(CloudSyncFake, RemoteChangeNotificationMakesTheEngineFetch) {
    using Op = cloud::FakeCloudDatabase::Operation;
    const int before = fakeB->attempts(Op::fetchChanges);
    foundation::NotificationCenter::defaultCenter().post("cloudKitDataDidChangeRemotely");
    b->engine->waitUntilIdle();
    EXPECT_EQ(fakeB->attempts(Op::fetchChanges), before + 1);
}
