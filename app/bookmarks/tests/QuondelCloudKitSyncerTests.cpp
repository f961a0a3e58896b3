// Switching synchronisation on and off with the setting: one engine while on, a new one after
// off and on, the settings exchanged once per start, remote notifications following.
#include <gtest/gtest.h>

#include "app/bookmarks/QuondelCloudKitSyncer.hpp"
#include "app/preferences/KTiCloudKVManager.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/cloud/FakeCloudDatabase.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/testing/Testing.hpp"
#include "support/PrivateSettings.hpp"

namespace {

// Everything the syncer touches is private to one test: settings, key-value store, server and
// notification registration. The syncer is declared last, so it is destroyed first, while the
// server, the registration and the counter its factory reaches through this still exist.
class Syncer : public ::testing::Test {
  protected:
    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    varnel_testing::TempDir dir;
    PrivateSettings settings;
    std::shared_ptr<foundation::Defaults> standard = settings.standard;
    std::shared_ptr<foundation::Defaults> group = settings.group;
    foundation::NotificationCenter center;
    std::shared_ptr<foundation::FakeCloudKeyValueStore> keyValues =
        std::make_shared<foundation::FakeCloudKeyValueStore>(center);
    // The tests and the syncer's work on settings meet in KTiCloudKVManager::shared(), so the
    // instance over the private settings has to be installed before the syncer is built.
    foundation::Shared<KTiCloudKVManager>::Override mirror{
        std::make_shared<KTiCloudKVManager>(standard, group, keyValues, center)};
    std::shared_ptr<cloud::FakeCloudServer> server = std::make_shared<cloud::FakeCloudServer>();
    cloud::RemoteNotifications application;
    int databasesMade = 0;
    QuondelCloudKitSyncer syncer{QuondelCloudKitSyncer::Configuration{
        dir.path() / "store.sqlite", dir.path() / "state.sqlite", [this] {
            // Counts the calls of the factory, which shows how many times synchronisation was
            // really started.
            ++databasesMade;
            return std::make_shared<cloud::FakeCloudDatabase>(server, application);
        }}};

    // The flag is static and outlives the fixture. The tests leave it on or off, so it is put back
    // to true for whatever runs next.
    void TearDown() override { KTiCloudKVManager::setIsSyncActive(true); }
    // Only stores the setting, in the group defaults; the tests call setupSync afterwards to make
    // it take effect.
    void setEnabled(bool on) { group->setBool(on, SettingsKey::isiCloudSyncEnabled); }
};

} // namespace

TEST_F(Syncer, OffAtLaunchStartsNothing) {
    // Registered up front, so that the later unregistering is a visible change.
    application.registerForRemoteNotifications();
    syncer.setupSync(application);
    EXPECT_FALSE(syncer.syncEngine());
    EXPECT_FALSE(KTiCloudKVManager::isSyncActive());
    EXPECT_TRUE(KTiCloudKVManager::shared().monitoredKeys().empty());
    EXPECT_TRUE(application.isRegisteredForRemoteNotifications()) << "unregistering waits for a later turn";
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(application.isRegisteredForRemoteNotifications());
    EXPECT_EQ(databasesMade, 0);
}

TEST_F(Syncer, OnTwiceMakesOneEngineAndExchangesSettingsOnce) {
    setEnabled(true);
    syncer.setupSync(application);
    auto engine = syncer.syncEngine();
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->isDiagnosticLogging());
    EXPECT_TRUE(KTiCloudKVManager::isSyncActive());
    EXPECT_EQ(KTiCloudKVManager::shared().monitoredKeys(), iCloudSyncedKeys());
    EXPECT_TRUE(application.isRegisteredForRemoteNotifications());
    EXPECT_FALSE(keyValues->writtenKeys().empty()) << "the first start pushes the settings";

    // Forgets the keys written by the first start, so that any key seen below would come from the
    // second call.
    keyValues->clearRecord();
    syncer.setupSync(application);
    EXPECT_EQ(syncer.syncEngine(), engine);
    EXPECT_TRUE(keyValues->writtenKeys().empty());
    EXPECT_EQ(databasesMade, 1);
}

TEST_F(Syncer, OffThenOnMakesANewEngineAndExchangesAgain) {
    setEnabled(true);
    syncer.setupSync(application);
    // A weak reference, because a shared one held here would keep the engine alive and the expiry
    // check below would fail.
    std::weak_ptr<cloud::SyncEngine> first = syncer.syncEngine();

    setEnabled(false);
    syncer.setupSync(application);
    EXPECT_FALSE(syncer.syncEngine());
    EXPECT_TRUE(first.expired()) << "the engine stops with the syncer's reference";
    EXPECT_FALSE(KTiCloudKVManager::isSyncActive());
    EXPECT_TRUE(KTiCloudKVManager::shared().monitoredKeys().empty());
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(application.isRegisteredForRemoteNotifications());

    // Meanwhile another device changed a setting; the next start pulls it.
    time.advance(60);
    keyValues->setQuietly(foundation::PropertyValue(true), "isInputAtBottom");
    // Written after the clock moved, so this date lies 60 seconds of virtual time after the first
    // start.
    keyValues->setQuietly(foundation::PropertyValue(foundation::Date::now()), "useDefaultsSyncKey");
    setEnabled(true);
    syncer.setupSync(application);
    ASSERT_TRUE(syncer.syncEngine());
    // One database for each time synchronisation went from off to on.
    EXPECT_EQ(databasesMade, 2);
    EXPECT_TRUE(application.isRegisteredForRemoteNotifications());
    EXPECT_EQ(standard->objectForKey("isInputAtBottom"), foundation::PropertyValue(true));
}
