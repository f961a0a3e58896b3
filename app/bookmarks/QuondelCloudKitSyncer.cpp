/*
 * Keeps at most one sync engine and brings it in line with the user's setting. `setupSync` decides
 * between starting and stopping, `startEngine` builds an engine from the stored configuration, and
 * `chooseSyncFolder` rebuilds a running one so that it picks up the new folder. Each of these
 * changes ends in a status notification posted through the main queue, which observers answer by
 * reading the engine again.
 */
#include "app/bookmarks/QuondelCloudKitSyncer.hpp"

#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/bookmarks/QuondelTapeItemSyncedType.hpp"
#include "app/preferences/KTiCloudKVManager.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/cloud/FolderCloudDatabase.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/foundation/SyncFolderChoice.hpp"
#include "platform/foundation/UUID.hpp"

namespace fs = std::filesystem;

namespace {

fs::path supportFolder() {
    return foundation::paths::appGroupContainer() / "Library" / "Application Support";
}

// This installation's name in the records it writes: made once, kept beside the store.
std::string clientID() {
    // A stored name is used only if it can serve as a path component; a missing or unusable one is
    // replaced by a new UUID.
    const fs::path file = supportFolder() / "cloud-client-id";
    if (auto text = foundation::files::read(file); text && foundation::paths::isSafeComponent(text.value()))
        return text.value();
    std::string id = foundation::makeUUID();
    foundation::paths::ensureDirectory(supportFolder());
    (void)foundation::files::writeAtomically(file, id);
    return id;
}

// Earlier versions synced through a folder inside the app's container; one that holds records
// stays the sync folder until the user chooses another.
void adoptEarlierSyncFolder() {
    if (foundation::paths::chosenSyncFolder()) return;
    const fs::path earlier = foundation::paths::appGroupContainer() / "Library" / "CloudSync";
    // With the error code, a folder that is absent or can't be examined counts as no earlier
    // folder instead of throwing.
    std::error_code ec;
    if (fs::is_directory(earlier / QuondelCloudKitSyncer::containerIdentifier, ec))
        (void)foundation::paths::chooseSyncFolder(earlier.string());
}

} // namespace

QuondelCloudKitSyncer& QuondelCloudKitSyncer::shared() {
    return foundation::Shared<QuondelCloudKitSyncer>::ref();
}

std::shared_ptr<QuondelCloudKitSyncer> QuondelCloudKitSyncer::makeShared() {
    Configuration configuration;
    configuration.storeFile = QuondelDBManager::defaultFile();
    configuration.stateFile = supportFolder() / "cloud-sync-state.sqlite";
    // Runs for each new engine, so the sync folder is looked up at that moment and not when the
    // syncer is made.
    configuration.makeDatabase = [] {
        return std::make_shared<cloud::FolderCloudDatabase>(foundation::paths::syncFolder(),
                                                            containerIdentifier, clientID());
    };
    return std::make_shared<QuondelCloudKitSyncer>(std::move(configuration));
}

QuondelCloudKitSyncer::QuondelCloudKitSyncer(Configuration configuration)
    : configuration_(std::move(configuration)) {}

void QuondelCloudKitSyncer::setupSync(cloud::RemoteNotifications& application) {
    const auto& keys = iCloudSyncedKeys();
    if (UserDefaultsManager::isiCloudSyncEnabled()) {
        // A repeated call while syncing changes nothing; in particular it doesn't restart the
        // engine.
        if (syncEngine_) return;
        // Has to come before `startEngine`, whose database opens in whatever folder is chosen by
        // then.
        adoptEarlierSyncFolder();
        KTiCloudKVManager::synchronize(keys);
        KTiCloudKVManager::startObserving(keys);
        KTiCloudKVManager::setIsSyncActive(true);
        startEngine();
        application.registerForRemoteNotifications();
        syncEngine_->setDiagnosticLogging(true);
        return;
    }
    KTiCloudKVManager::stopObserving(keys);
    KTiCloudKVManager::setIsSyncActive(false);
    statusToken_.cancel();
    syncEngine_.reset();
    announceStatus();
    // The reference is used in a later turn, so `application` must still exist when the main run
    // loop gets there.
    foundation::dispatchMain([&application] { application.unregisterForRemoteNotifications(); });
}

void QuondelCloudKitSyncer::startEngine() {
    // The old observation and engine go first, so two engines never work for this object on the
    // same store and state file.
    statusToken_.cancel();
    syncEngine_.reset();
    cloud::SyncEngine::Configuration engine;
    engine.types.push_back(std::make_shared<QuondelTapeItemSyncedType>(configuration_.storeFile));
    engine.database = configuration_.makeDatabase();
    engine.stateFile = configuration_.stateFile;
    syncEngine_ = std::make_shared<cloud::SyncEngine>(std::move(engine));
    statusToken_ = syncEngine_->observeStatus(&QuondelCloudKitSyncer::announceStatus);
    announceStatus();
}

void QuondelCloudKitSyncer::announceStatus() {
    // Captures nothing, so a notification still in the queue doesn't depend on the syncer being
    // alive.
    foundation::dispatchMain(
        [] { foundation::NotificationCenter::defaultCenter().post(statusNotification); });
}

foundation::Result<fs::path, std::string> QuondelCloudKitSyncer::chooseSyncFolder(std::string_view typed) {
    auto chosen = foundation::paths::chooseSyncFolder(typed);
    if (chosen && syncEngine_) {
        // The log switch belongs to the engine object, so it is read from the old engine and set
        // again on its replacement.
        const bool logging = syncEngine_->isDiagnosticLogging();
        startEngine();
        syncEngine_->setDiagnosticLogging(logging);
    }
    // Needed for the case without an engine, where `startEngine` didn't run and announce. A
    // refused folder leaves the engine and its status as they were.
    if (chosen) announceStatus();
    return chosen;
}
