// Cloud mirroring between two "devices" (two pairs of stores) through a fake cloud store, on a
// virtual clock.
#include <gtest/gtest.h>

#include "app/preferences/KTiCloudKVManager.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/testing/Testing.hpp"

using foundation::Defaults;
using foundation::PropertyValue;
namespace K = SettingsKey;

namespace {

// One device: a standard and a group store in a directory of its own, with the settings on top.
// The order of the members matters: both stores take their paths from dir and settings takes the
// two stores, so each has to be built after what it uses.
struct DeviceStores {
    varnel_testing::TempDir dir;
    std::shared_ptr<Defaults> standard = std::make_shared<Defaults>(dir.path() / "standard.sqlite");
    std::shared_ptr<Defaults> group = std::make_shared<Defaults>(dir.path() / "group.sqlite");
    UserDefaultsManager settings{standard, group,
                                 SettingsEnvironment{[] { return false; }, [] { return true; }}};
    // Registered defaults give every mirrored key a value before anything is set, which is what a
    // first push sends.
    DeviceStores() { settings.registerMirroredKeyDefaults(); }
};

// Gives an order that differs from the default but holds the same items, so it passes the shape
// check for stored orders. The list must not be empty.
std::vector<std::string> permuted(std::vector<std::string> v) {
    std::swap(v.front(), v.back());
    return v;
}

// Two devices share one fake cloud, and a test creates a manager for the side it needs. Time moves
// only when a test advances it, so stamps can be compared exactly with the current time.
class Mirror : public ::testing::Test {
  protected:
    varnel_testing::TempHome home; // nothing reaches the user's own stores
    varnel_testing::VirtualTime time;
    // Declared before the cloud store and the observer token, which are built on the second
    // centre. A manager has to be created with secondCenter to hear external changes.
    foundation::NotificationCenter firstCenter, secondCenter; // the fake announces on the second's
    std::shared_ptr<foundation::FakeCloudKeyValueStore> cloud =
        std::make_shared<foundation::FakeCloudKeyValueStore>(secondCenter);
    DeviceStores first, second;
    int syncNotices = 0;
    // Counts the notices that the second device posts after pulling. They are expected to carry no
    // user info.
    foundation::ObservationToken noticeToken = secondCenter.addObserver(
        std::string(kSyncSettingsFromiCloudNotification), nullptr, [this](const foundation::Notification& n) {
            EXPECT_FALSE(n.userInfo);
            ++syncNotices;
        });

    // The switch is static and would carry over into later tests; restoring it here works even
    // when a test stops early.
    void TearDown() override { KTiCloudKVManager::setSynchronizeAfterPush(true); }
    // Gives no date when the cloud has never been stamped.
    std::optional<foundation::Date> cloudStamp() const {
        auto v = cloud->objectForKey(K::useDefaultsSyncKey);
        return v ? v->date() : std::nullopt;
    }
};

} // namespace

TEST_F(Mirror, FirstDevicePushesSecondPullsThenChangesFlowOneWay) {
    KTiCloudKVManager a(first.standard, first.group, cloud, firstCenter);
    EXPECT_EQ(cloud->synchronizeCount(), 1); // on creation
    a.synchronizeKeys(iCloudSyncedKeys());
    // No cloud stamp: all twelve pushed with the registered defaults; the cloud is stamped.
    for (const auto& key : iCloudSyncedKeys())
        EXPECT_EQ(cloud->objectForKey(key), first.standard->objectForKey(key)) << key;
    // The twelve mirrored keys plus the stamp.
    EXPECT_EQ(cloud->dictionaryRepresentation().size(), 13u);
    EXPECT_EQ(cloudStamp(), foundation::Date::now());
    a.startObservingKeys(iCloudSyncedKeys());

    // A setting changed on the first device is pushed from its queue.
    time.advance(60);
    first.settings.setIsInputAtBottom(true);
    first.settings.setStringArray({"CHF", "EUR"}, K::favouriteCurrencies);
    // Pushes run on the manager's queue, so the cloud may only be read once the queue has drained.
    a.queue().waitUntilIdle();
    EXPECT_EQ(cloud->objectForKey(K::isInputAtBottom), PropertyValue(true));
    EXPECT_EQ(cloud->objectForKey(K::favouriteCurrencies),
              PropertyValue(std::vector<std::string>{"CHF", "EUR"}));
    EXPECT_EQ(cloudStamp(), foundation::Date::now());

    // The second device has no stamp: it pulls all twelve and announces each pull.
    time.advance(60);
    KTiCloudKVManager b(second.standard, second.group, cloud, secondCenter);
    // Forgets the first device's pushes, so the check for written keys below sees only what the
    // second manager writes.
    cloud->clearRecord();
    b.synchronizeKeys(iCloudSyncedKeys());
    b.startObservingKeys(iCloudSyncedKeys());
    EXPECT_EQ(syncNotices, 12);
    EXPECT_TRUE(cloud->writtenKeys().empty()) << "pulls are not pushed back";
    EXPECT_TRUE(second.settings.isInputAtBottom()); // read from the shared suite
    EXPECT_EQ(second.settings.readFavouriteCurrencies(), (std::vector<std::string>{"CHF", "EUR"}));
    // A pull stamps the device with the time of the pull. The clock has moved 60 seconds since the
    // last push, so this is not a copy of the cloud's stamp.
    EXPECT_EQ(second.standard->dateForKey(K::useDefaultsSyncKey), foundation::Date::now());
}

// A full synchronisation pulls when the stamps are equal, whereas an external change is applied
// only if the cloud's stamp is strictly later. A missing local stamp counts as the cloud being
// newer; a missing cloud stamp counts as the opposite.
TEST_F(Mirror, EqualStampsPullAndAnOlderCloudStampIsIgnored) {
    KTiCloudKVManager b(second.standard, second.group, cloud, secondCenter);
    const auto now = foundation::Date::now();
    second.standard->set(PropertyValue(now), K::useDefaultsSyncKey);
    cloud->setQuietly(PropertyValue(now), K::useDefaultsSyncKey);
    cloud->setQuietly(PropertyValue(permuted(defaultWindowOrder())), K::storedWindowOrder);
    EXPECT_TRUE(b.cloudIsNewer());
    b.synchronizeKeys({std::string(K::storedWindowOrder)});
    EXPECT_EQ(second.settings.storedWindowOrder(), permuted(defaultWindowOrder()));
    EXPECT_EQ(syncNotices, 1);

    b.startObservingKeys(iCloudSyncedKeys());
    time.advance(30); // the local stamp (the pull) is now later than the cloud's
    cloud->simulateExternalChange({{std::string(K::storedWindowOrder), PropertyValue(defaultWindowOrder())}});
    EXPECT_EQ(second.settings.storedWindowOrder(), permuted(defaultWindowOrder()));
    EXPECT_EQ(syncNotices, 1);

    // Also ignored when the stamps are equal (an external change needs a strictly later cloud).
    cloud->setQuietly(PropertyValue(foundation::Date::now().addingTimeInterval(-30)), K::useDefaultsSyncKey);
    second.standard->set(PropertyValue(foundation::Date::now().addingTimeInterval(-30)),
                         K::useDefaultsSyncKey);
    // Both stamps now lie 30 seconds back and are equal, so the notice count has to stay at 1.
    cloud->simulateExternalChange({{std::string(K::storedWindowOrder), PropertyValue(defaultWindowOrder())}});
    EXPECT_EQ(syncNotices, 1);

    // Without a local stamp a full synchronisation pulls; without a cloud stamp it pushes.
    second.standard->removeObjectForKey(K::useDefaultsSyncKey);
    EXPECT_TRUE(b.cloudIsNewer());
    cloud->removeObjectForKey(K::useDefaultsSyncKey);
    EXPECT_FALSE(b.cloudIsNewer());
}

TEST_F(Mirror, ExternalChangesPullMonitoredKeysRemoveDeletedOnesAndRejectBadShapes) {
    KTiCloudKVManager b(second.standard, second.group, cloud, secondCenter);
    b.startObservingKeys(iCloudSyncedKeys());
    b.startObservingKeys(iCloudSyncedKeys()); // no duplicates
    EXPECT_EQ(b.monitoredKeys().size(), 12u);
    EXPECT_EQ(b.registeredObservationKeys().size(), 12u);
    // Gives the group store a value of its own for the later removal to delete. The push this
    // causes has to finish before the record is cleared, or it would look like a pulled value
    // being sent back.
    second.settings.setStringArray({"JPY"}, K::favouriteCurrencies);
    b.queue().waitUntilIdle();
    cloud->clearRecord();

    // Makes the cloud strictly newer than any pull so far. After a pull at time T the clock goes
    // to T+10 and the cloud stamp to T+15; the next pull stamps the device T+10, so calling this
    // again puts the cloud ahead once more.
    auto later = [&] {
        time.advance(10);
        cloud->setQuietly(PropertyValue(foundation::Date::now().addingTimeInterval(5)),
                          K::useDefaultsSyncKey);
    };
    later();
    const auto order = permuted(defaultBasicKeypadOrder());
    // Only the monitored key is pulled: it causes one notice, and the other key never reaches the
    // local store.
    cloud->simulateExternalChange(
        {{std::string(K::storedBasicKeypadOrder), PropertyValue(order)}, {"someOtherKey", PropertyValue(1)}});
    EXPECT_EQ(syncNotices, 1);
    EXPECT_EQ(second.settings.storedBasicKeypadOrder(), order);
    EXPECT_FALSE(second.standard->isPresent("someOtherKey"));
    EXPECT_EQ(second.standard->dateForKey(K::useDefaultsSyncKey), foundation::Date::now());

    // A key removed in the cloud is removed locally (in both stores).
    later();
    cloud->simulateExternalChange({}, {std::string(K::favouriteCurrencies)});
    EXPECT_EQ(syncNotices, 2);
    EXPECT_FALSE(second.group->isPresent(K::favouriteCurrencies));
    EXPECT_EQ(second.standard->objectForKey(K::favouriteCurrencies),
              second.settings.mirroredKeyDefaults().at(
                  std::string(K::favouriteCurrencies))); // the registration only

    // Values of the wrong shape keep the local ones.
    later();
    // Three different faults: a list with unknown items, text where a boolean belongs, and a
    // dictionary whose entry is text. Each key is judged by itself and keeps its local value.
    cloud->simulateExternalChange(
        {{std::string(K::storedBasicKeypadOrder), PropertyValue(std::vector<std::string>{"ac", "rm -rf"})},
         {std::string(K::isInputAtBottom), PropertyValue("yes")},
         {std::string(K::websiteExtensionAutoConvert),
          PropertyValue(foundation::PropertyDictionary{{"example.com", PropertyValue("on")}})}});
    EXPECT_EQ(second.settings.storedBasicKeypadOrder(), order);
    EXPECT_FALSE(second.settings.isInputAtBottom());
    EXPECT_EQ(second.standard->dictionaryForKey(K::websiteExtensionAutoConvert),
              foundation::PropertyDictionary{});

    // Any push would be queued, so checking before the queue is idle could miss one.
    b.queue().waitUntilIdle();
    EXPECT_TRUE(cloud->writtenKeys().empty()) << "nothing pulled is pushed back";

    // Writing the stamp itself never pushes; unmonitored keys are not pushed either.
    second.standard->set(PropertyValue(foundation::Date::now()), K::useDefaultsSyncKey);
    // The settings object belongs to the fixture, so the shared pointer gets a deleter that does
    // nothing. The override makes the static setter below write to the second device.
    foundation::Shared<UserDefaultsManager>::Override scope(
        std::shared_ptr<UserDefaultsManager>(&second.settings, [](auto*) {}));
    UserDefaultsManager::setIsHapticEnabled(false);
    b.queue().waitUntilIdle();
    EXPECT_TRUE(cloud->writtenKeys().empty());
}

// Follows one manager through a push with synchronising off, a push with it on, and a change after
// observing has stopped.
TEST_F(Mirror, StopObservingEndsPushesAndTheSynchronisationSwitchFollows) {
    KTiCloudKVManager a(first.standard, first.group, cloud, firstCenter);
    a.stopObservingKeys({"neverStarted"}); // nothing to do
    a.startObservingKeys(iCloudSyncedKeys());
    KTiCloudKVManager::setSynchronizeAfterPush(false);
    // Clearing the record also resets the synchronise count, which stood at 1 after the manager
    // was created; the counts below start from zero.
    cloud->clearRecord();
    first.settings.setStoredWindowOrder(permuted(defaultWindowOrder()));
    a.queue().waitUntilIdle();
    // One change writes two keys, the stamp first and then the value.
    EXPECT_EQ(cloud->writtenKeys(), (std::vector<std::string>{"useDefaultsSyncKey", "storedWindowOrder"}));
    EXPECT_EQ(cloud->synchronizeCount(), 0);
    KTiCloudKVManager::setSynchronizeAfterPush(true);
    // Goes back to the default order, a real change from the order set above, so a second push
    // follows.
    first.settings.setStoredWindowOrder(defaultWindowOrder());
    a.queue().waitUntilIdle();
    EXPECT_EQ(cloud->synchronizeCount(), 1);

    a.stopObservingKeys(iCloudSyncedKeys());
    EXPECT_TRUE(a.monitoredKeys().empty());
    EXPECT_TRUE(a.registeredObservationKeys().empty());
    cloud->clearRecord();
    first.settings.setStoredWindowOrder(permuted(defaultWindowOrder()));
    a.queue().waitUntilIdle();
    EXPECT_TRUE(cloud->writtenKeys().empty());

    // The application coming to the foreground asks the cloud store to synchronise.
    firstCenter.post(std::string(kApplicationWillEnterForegroundNotification));
    // The request to synchronise does not depend on monitored keys: it still comes after all of
    // them were stopped.
    EXPECT_EQ(cloud->synchronizeCount(), 1);
}

// The check is static and looks only at the key and the value, so no manager or store is involved.
// What counts as acceptable differs from key to key.
TEST_F(Mirror, PulledValuesAreCheckedByShape) {
    using M = KTiCloudKVManager;
    EXPECT_TRUE(
        M::isAcceptablePulledValue(K::storedWindowOrder, PropertyValue(permuted(defaultWindowOrder()))));
    // A window order with a single item is refused, while the full list in another order passes.
    EXPECT_FALSE(M::isAcceptablePulledValue(K::storedWindowOrder,
                                            PropertyValue(std::vector<std::string>{"his_chart"})));
    // The length stays right but one item appears twice and another is gone, so counting items
    // would not be enough to catch it.
    auto duplicate = defaultBookmarkFunctionOrder();
    duplicate[1] = duplicate[0];
    EXPECT_FALSE(M::isAcceptablePulledValue(K::storedBookmarkFunctionOrder, PropertyValue(duplicate)));
    EXPECT_TRUE(M::isAcceptablePulledValue(K::storedWidgetKeypadOrder,
                                           PropertyValue(permuted(defaultWidgetKeypadOrder()))));
    // Unlike the window order, this list may hold a single item; a value that is not a list is
    // still refused.
    EXPECT_TRUE(M::isAcceptablePulledValue(K::storedQuickActionOrder,
                                           PropertyValue(std::vector<std::string>{"cam"})));
    EXPECT_FALSE(M::isAcceptablePulledValue(K::storedQuickActionOrder, PropertyValue(3)));
    EXPECT_TRUE(M::isAcceptablePulledValue(K::favouriteCurrencies,
                                           PropertyValue(std::vector<std::string>{"USD", "BTC"})));
    // Being a list of strings is not enough: the entries have to look like currency codes.
    EXPECT_FALSE(
        M::isAcceptablePulledValue(K::favouriteCurrencies, PropertyValue(std::vector<std::string>{"../x"})));
    EXPECT_TRUE(M::isAcceptablePulledValue(K::isHidePrivateEnabled, PropertyValue(false)));
    // A number is not taken for a boolean.
    EXPECT_FALSE(M::isAcceptablePulledValue(K::defaultWebAutoConvertValue, PropertyValue(2)));
    EXPECT_TRUE(M::isAcceptablePulledValue(
        K::websiteExtensionInputCurrency,
        PropertyValue(foundation::PropertyDictionary{{"shop.example", PropertyValue("EUR")}})));
    // The website settings are dictionaries, so plain text is refused even if it would be fine as
    // an entry.
    EXPECT_FALSE(M::isAcceptablePulledValue(K::websiteExtensionRegionIdentifier, PropertyValue("de_DE")));
}
