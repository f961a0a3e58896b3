/*
 * Mirrors chosen settings between the local standard store and the cloud key-value store, picking
 * the direction by comparing the time stamps both hold under KTiCloudKVManagerSyncKey. A local
 * change reaches keyDidChangeLocally and is queued for pushChangedValue; a cloud notice reaches
 * keysDidChangeOnCloud and goes through pullValue, which has the value's shape checked before it
 * is written. A key's observation is lifted while the key is copied and put back afterwards, so a
 * pull does not echo as a push. keysMutex_ guards the key lists and the observation table.
 */
#include "app/preferences/KTiCloudKVManager.hpp"

#include <algorithm>
#include <set>

#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/Shared.hpp"

using foundation::PropertyValue;
namespace K = SettingsKey;

namespace {

std::atomic<bool>& afterPushFlag() {
    // One flag for the whole process, true until setSynchronizeAfterPush changes it; being atomic,
    // it needs no lock.
    static std::atomic<bool> flag{true};
    return flag;
}

// Compares sorted copies, so order is free but a missing, extra or repeated entry fails: {a, a} is
// not a permutation of {a, b}.
bool isPermutationOf(const PropertyValue& value, const std::vector<std::string>& ids) {
    auto list = value.stringList();
    if (!list || list->size() != ids.size()) return false;
    auto a = *list;
    auto b = ids;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

bool isStringTable(const PropertyValue& value) {
    auto d = value.dictionary();
    if (!d) return false;
    return std::all_of(d->begin(), d->end(), [](const auto& e) { return e.second.isString(); });
}

bool isBoolTable(const PropertyValue& value) {
    auto d = value.dictionary();
    if (!d) return false;
    return std::all_of(d->begin(), d->end(), [](const auto& e) { return e.second.isBool(); });
}

bool isFlag(const PropertyValue& value) {
    if (value.isBool()) return true;
    auto i = value.integerValue();
    // A flag may also arrive as an integer, but just 0 or 1 counts; 2 is refused.
    return value.isInteger() && i && (*i == 0 || *i == 1);
}

bool isCurrencyCodeList(const PropertyValue& value) {
    auto list = value.stringList();
    if (!list) return false;
    // Two to six capitals or digits: "USD" passes, "usd" and "A" do not. An empty list passes, so
    // having no favourites is a valid value.
    return std::all_of(list->begin(), list->end(), [](const std::string& code) {
        return code.size() >= 2 && code.size() <= 6 && std::all_of(code.begin(), code.end(), [](char c) {
                   return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
               });
    });
}

// The mirrored keys whose readers look at the shared suite or the standard store: a pulled value
// goes to both, as their setters write it.
bool isCatalogueKey(std::string_view key) {
    const auto& keys = iCloudSyncedKeys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

KTiCloudKVManager::KTiCloudKVManager(std::shared_ptr<foundation::Defaults> standard,
                                     std::shared_ptr<foundation::Defaults> group,
                                     std::shared_ptr<foundation::CloudKeyValueStore> cloud,
                                     foundation::NotificationCenter& center)
    : standard_(std::move(standard)), group_(std::move(group)), cloud_(std::move(cloud)), center_(center) {
    cloudObserver_ =
        center_.addObserver(std::string(foundation::kCloudKeyValueStoreDidChangeExternallyNotification),
                            nullptr, [this](const foundation::Notification& n) { keysDidChangeOnCloud(n); });
    foregroundObserver_ =
        center_.addObserver(std::string(kApplicationWillEnterForegroundNotification), nullptr,
                            [this](const foundation::Notification&) { cloud_->synchronize(); });
    // Asked for after both observers are in place, so a change notice that follows finds its
    // listener.
    cloud_->synchronize();
}

KTiCloudKVManager::~KTiCloudKVManager() {
    queue_.sync([this] {
        // The loop runs over a copy of the list, which lets removeObservation shrink the member
        // meanwhile.
        for (const auto& key : registeredObservationKeys())
            removeObservation(key);
    });
    cloudObserver_.cancel();
    foregroundObserver_.cancel();
    // Blocks queued by keyDidChangeLocally hold this, so they must finish before the members go.
    // They find their key no longer registered and push nothing.
    queue_.waitUntilIdle();
}

KTiCloudKVManager& KTiCloudKVManager::shared() {
    return foundation::Shared<KTiCloudKVManager>::ref();
}

std::shared_ptr<KTiCloudKVManager> KTiCloudKVManager::makeShared() {
    auto& settings = UserDefaultsManager::shared();
    return std::make_shared<KTiCloudKVManager>(settings.standardDefaultsHandle(),
                                               settings.appGroupDefaultsHandle(),
                                               foundation::CloudKeyValueStore::defaultStore());
}

void KTiCloudKVManager::synchronize(const std::vector<std::string>& keys) {
    shared().synchronizeKeys(keys);
}
void KTiCloudKVManager::startObserving(const std::vector<std::string>& keys) {
    shared().startObservingKeys(keys);
}
void KTiCloudKVManager::stopObserving(const std::vector<std::string>& keys) {
    shared().stopObservingKeys(keys);
}
bool KTiCloudKVManager::synchronizeAfterPush() {
    return afterPushFlag().load();
}
void KTiCloudKVManager::setSynchronizeAfterPush(bool value) {
    afterPushFlag().store(value);
}

std::vector<std::string> KTiCloudKVManager::monitoredKeys() const {
    std::lock_guard guard(keysMutex_);
    return monitoredKeys_;
}

std::vector<std::string> KTiCloudKVManager::registeredObservationKeys() const {
    std::lock_guard guard(keysMutex_);
    return registeredObservationKeys_;
}

bool KTiCloudKVManager::isMonitored(const std::string& key) const {
    std::lock_guard guard(keysMutex_);
    return std::find(monitoredKeys_.begin(), monitoredKeys_.end(), key) != monitoredKeys_.end();
}

bool KTiCloudKVManager::isRegistered(const std::string& key) const {
    std::lock_guard guard(keysMutex_);
    return observations_.contains(key);
}

void KTiCloudKVManager::synchronizeKeys(const std::vector<std::string>& keys) {
    queue_.sync([&] {
        // The direction and the values are taken once for the whole call. The first push stamps
        // the cloud with the present time, so asking again for the next key would find the cloud
        // newer and turn the push into a pull. A key absent from the chosen side is removed from
        // the other.
        bool pull = cloudIsNewer();
        auto values = pull ? cloud_->dictionaryRepresentation() : standard_->dictionaryRepresentation();
        for (const auto& key : keys) {
            std::optional<PropertyValue> value;
            if (auto it = values.find(key); it != values.end()) value = it->second;
            if (pull)
                pullValue(key, value);
            else
                pushValue(key, value);
        }
    });
}

void KTiCloudKVManager::startObservingKeys(const std::vector<std::string>& keys) {
    for (const auto& key : keys) {
        {
            std::lock_guard guard(keysMutex_);
            if (std::find(monitoredKeys_.begin(), monitoredKeys_.end(), key) != monitoredKeys_.end())
                continue;
            // A key already listed is skipped, so repeated calls add no second observation. The
            // lock ends with this block because addObservation takes it again.
            monitoredKeys_.push_back(key);
        }
        queue_.sync([&] { addObservation(key); });
    }
}

void KTiCloudKVManager::stopObservingKeys(const std::vector<std::string>& keys) {
    for (const auto& key : keys) {
        {
            std::lock_guard guard(keysMutex_);
            if (std::find(monitoredKeys_.begin(), monitoredKeys_.end(), key) == monitoredKeys_.end())
                continue;
            // The key leaves the monitored list first, so a local change noticed from here on is
            // dropped by keyDidChangeLocally even before its observation is gone.
            std::erase(monitoredKeys_, key);
        }
        queue_.sync([&] { removeObservation(key); });
    }
}

void KTiCloudKVManager::addObservation(const std::string& key) {
    // The stamp key is never observed: pushChangedValue writes it locally on each push, and
    // observing it would set off another push.
    if (key == KTiCloudKVManagerSyncKey) return;
    std::lock_guard guard(keysMutex_);
    if (observations_.contains(key)) return;
    observations_.emplace(key, standard_->observe(key, [this](const std::string& changed, const auto&) {
        keyDidChangeLocally(changed);
    }));
    registeredObservationKeys_.push_back(key);
}

void KTiCloudKVManager::removeObservation(const std::string& key) {
    if (key == KTiCloudKVManagerSyncKey) return;
    std::lock_guard guard(keysMutex_);
    auto it = observations_.find(key);
    if (it == observations_.end()) return;
    observations_.erase(it);
    std::erase(registeredObservationKeys_, key);
}

void KTiCloudKVManager::keyDidChangeLocally(const std::string& key) {
    // Monitored means a caller asked for the key; registered means an observation is live. A key
    // can be registered without being monitored, since synchronizeKeys ends by observing the keys
    // it copied, and its changes stop here.
    if (!isMonitored(key)) return;
    queue_.async([this, key] { pushChangedValue(key); });
}

void KTiCloudKVManager::pushChangedValue(const std::string& key) {
    // Checked again because the key may have been stopped between the notice and this block. The
    // value is read only now, so two quick changes both push the latest one.
    if (!isRegistered(key)) return;
    standard_->set(PropertyValue(foundation::Date::now()), KTiCloudKVManagerSyncKey);
    pushValue(key, standard_->objectForKey(key));
}

void KTiCloudKVManager::pushValue(const std::string& key, const std::optional<PropertyValue>& value) {
    cloud_->set(PropertyValue(foundation::Date::now()), KTiCloudKVManagerSyncKey);
    if (key != KTiCloudKVManagerSyncKey) removeObservation(key);
    if (value)
        cloud_->set(*value, key);
    else
        cloud_->removeObjectForKey(key);
    if (synchronizeAfterPush()) cloud_->synchronize();
    // Does nothing for the stamp key; other keys are observed from here on, whether or not they
    // were before.
    addObservation(key);
}

void KTiCloudKVManager::pullValue(const std::string& key, const std::optional<PropertyValue>& value) {
    // Stamping the local store with the present time makes it newer than the cloud's stamp, so a
    // later notice that still carries the old stamp is ignored.
    standard_->set(PropertyValue(foundation::Date::now()), KTiCloudKVManagerSyncKey);
    bool observed = key != KTiCloudKVManagerSyncKey;
    // With the observation left on, the write below would look like a local change and be pushed
    // back to the cloud.
    if (observed) removeObservation(key);
    writePulled(key, value);
    // Posted after the write, so listeners read the new value. It is also sent when writePulled
    // kept the local value.
    center_.post(std::string(kSyncSettingsFromiCloudNotification));
    addObservation(key);
}

void KTiCloudKVManager::writePulled(const std::string& key, const std::optional<PropertyValue>& value) {
    // pullValue has already stamped the local store; copying the cloud's older stamp over it would
    // undo that.
    if (key == KTiCloudKVManagerSyncKey) return;
    // A value of the wrong shape keeps the local one.
    if (value && !isAcceptablePulledValue(key, *value)) return;
    bool both = isCatalogueKey(key);
    if (value) {
        if (both) group_->set(*value, key);
        standard_->set(*value, key);
    } else {
        // No value in the cloud counts as a deletion, and the key is removed wherever a value
        // would have been written.
        if (both) group_->removeObjectForKey(key);
        standard_->removeObjectForKey(key);
    }
}

bool KTiCloudKVManager::isAcceptablePulledValue(std::string_view key, const PropertyValue& value) {
    if (key == K::isInputAtBottom || key == K::isHidePrivateEnabled || key == K::defaultWebAutoConvertValue)
        return isFlag(value);
    if (key == K::storedBasicKeypadOrder) return isPermutationOf(value, defaultBasicKeypadOrder());
    if (key == K::storedWidgetKeypadOrder) return isPermutationOf(value, defaultWidgetKeypadOrder());
    if (key == K::storedWindowOrder) return isPermutationOf(value, defaultWindowOrder());
    if (key == K::storedBookmarkFunctionOrder) return isPermutationOf(value, defaultBookmarkFunctionOrder());
    // Unlike the orders above, any list of strings will do, even an empty or partial one.
    if (key == K::storedQuickActionOrder) return value.stringList().has_value();
    if (key == K::favouriteCurrencies) return isCurrencyCodeList(value);
    if (key == K::websiteExtensionRegionIdentifier || key == K::websiteExtensionInputCurrency ||
        key == K::websiteExtensionOutputCurrency)
        return isStringTable(value);
    if (key == K::websiteExtensionAutoConvert) return isBoolTable(value);
    // Keys without a rule above are taken as they come; a setting whose reader needs a certain
    // shape needs its own test here.
    return true;
}

// Without a cloud stamp the answer is no, so local values are pushed; with a cloud stamp and no
// local one, as in a fresh store, the cloud wins. Equal stamps also favour the cloud: 100 against
// 100 gives true.
bool KTiCloudKVManager::cloudIsNewer() const {
    auto cloud = cloud_->dictionaryRepresentation();
    auto cloudStamp = cloud.find(KTiCloudKVManagerSyncKey);
    if (cloudStamp == cloud.end() || !cloudStamp->second.date()) return false;
    auto local = standard_->dictionaryRepresentation();
    auto localStamp = local.find(KTiCloudKVManagerSyncKey);
    if (localStamp == local.end() || !localStamp->second.date()) return true;
    return cloudStamp->second.date()->timeIntervalSince1970() >=
           localStamp->second.date()->timeIntervalSince1970();
}

void KTiCloudKVManager::keysDidChangeOnCloud(const foundation::Notification& notification) {
    if (notification.name != foundation::kCloudKeyValueStoreDidChangeExternallyNotification ||
        !notification.userInfo)
        return;
    auto entry = notification.userInfo->find(foundation::kCloudKeyValueStoreChangedKeysKey);
    if (entry == notification.userInfo->end()) return;
    auto changed = entry->second.stringList();
    if (!changed) return;
    auto localStamp = standard_->dateForKey(KTiCloudKVManagerSyncKey);
    auto cloudValue = cloud_->objectForKey(KTiCloudKVManagerSyncKey);
    auto cloudStamp = cloudValue ? cloudValue->date() : std::nullopt;
    if (!localStamp || !cloudStamp) return;
    // Strictly newer here, unlike cloudIsNewer: a notice with a stamp equal to the local one
    // changes nothing. The test stands before the loop because pullValue restamps the local store,
    // and a test for each key would refuse the ones after the first.
    if (!(cloudStamp->timeIntervalSince1970() > localStamp->timeIntervalSince1970())) return;
    std::set<std::string> changedSet(changed->begin(), changed->end());
    // monitoredKeys returns a copy, so keysMutex_ is free when pullValue needs it. Changed keys
    // that are not monitored are passed over.
    for (const auto& key : monitoredKeys()) {
        if (changedSet.contains(key)) pullValue(key, cloud_->objectForKey(key));
    }
}
