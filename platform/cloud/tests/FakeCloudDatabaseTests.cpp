// The in-memory service: batches are whole or nothing, injected failures change nothing, and a
// change reaches the other clients' subscriptions.
#include <gtest/gtest.h>

#include "platform/cloud/FakeCloudDatabase.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"

using cloud::CloudError;
using cloud::CloudRecord;
using cloud::FakeCloudDatabase;
using cloud::RecordID;
using cloud::RecordZoneID;

TEST(FakeCloud, BatchesAreWholeFailuresChangeNothingAndOthersHearOfChanges) {
    varnel_testing::VirtualTime time;
    cloud::RemoteNotifications pushes;
    auto server = std::make_shared<cloud::FakeCloudServer>();
    // Two clients of one server that also share one push centre, so a write by `a` can be seen
    // from `b`.
    FakeCloudDatabase a(server, pushes), b(server, pushes);
    const RecordZoneID zone{"Zone"};
    const CloudRecord good{"Item", RecordID{"r1", zone}, {{"n", foundation::PropertyValue(1.0)}}};
    // The empty record type is what makes this record invalid.
    const CloudRecord bad{"", RecordID{"r2", zone}, {}};

    EXPECT_EQ(a.modifyRecords({good}, {}).error().code, CloudError::Code::zoneNotFound);
    ASSERT_TRUE(a.saveZone(zone));
    EXPECT_EQ(a.modifyRecords({good, bad}, {}).error().code, CloudError::Code::invalidArguments);
    // Arms one failure for the next call. The batch is valid and its zone exists by now, so the
    // error can only be the injected one.
    a.failNext(FakeCloudDatabase::serverBusy(5));
    auto busy = a.modifyRecords({good}, {});
    ASSERT_FALSE(busy);
    EXPECT_EQ(busy.error().retryAfter, 5.0);
    // Covers both failed batches: `good` was not kept from the mixed one either.
    EXPECT_TRUE(server->records(zone).empty());

    int heard = 0;
    auto token = b.observeRemoteChanges([&] { ++heard; });
    ASSERT_TRUE(b.saveSubscription({"zone-changes", zone}));
    pushes.registerForRemoteNotifications();
    ASSERT_TRUE(a.modifyRecords({good}, {}));
    // The observer has already run when the save returns, whereas the push is counted only after
    // the main run loop has been drained.
    EXPECT_EQ(heard, 1);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(pushes.deliveredCount(), 1);
    EXPECT_EQ(server->records(zone).size(), 1u);
    ASSERT_TRUE(b.modifyRecords({}, {RecordID{"r1", zone}}));
    EXPECT_EQ(heard, 1) << "a client does not hear its own changes";
}
