#pragma once
// Switches the cloud synchronisation of saved conversions on and off with the setting
// isiCloudSyncEnabled; the mirroring of settings through the cloud key-value store starts and
// stops with it. While on, `syncEngine()` keeps the store's records and the cloud records of the
// container "iCloud.com.halvenworks.quondel" in step.
//
// Threads: main thread only. The engine works on its own thread with its own connection to the
// store's file.
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/cloud/CloudDatabase.hpp"
#include "platform/cloud/RemoteNotifications.hpp"
#include "platform/cloud/SyncEngine.hpp"

class QuondelCloudKitSyncer {
  public:
    static constexpr const char* containerIdentifier = "iCloud.com.halvenworks.quondel";

    struct Configuration {
        // The saved-conversion store's file.
        std::filesystem::path storeFile;
        // The engine's own bookkeeping (never inside the sync folder).
        std::filesystem::path stateFile;
        // Makes the cloud database each new engine talks to.
        std::function<std::shared_ptr<cloud::CloudDatabase>()> makeDatabase;
    };

    // The one instance, without an engine until `setupSync` starts one; tests install their own
    // with `foundation::Shared<QuondelCloudKitSyncer>::Override`.
    static QuondelCloudKitSyncer& shared();
    // Over the user's store, with the cloud database in the sync folder
    // (`foundation::paths::syncFolder()`).
    static std::shared_ptr<QuondelCloudKitSyncer> makeShared();

    explicit QuondelCloudKitSyncer(Configuration configuration);
    QuondelCloudKitSyncer(const QuondelCloudKitSyncer&) = delete;
    QuondelCloudKitSyncer& operator=(const QuondelCloudKitSyncer&) = delete;

    // Moves to the state the setting asks for. On: when no engine runs, exchanges the mirrored
    // settings once, starts observing them, makes every settings push synchronise at once, starts
    // the engine, registers `application` for remote notifications and turns the engine's
    // diagnostic log on. Off: always stops observing, stops the engine, and unregisters in a later
    // turn of the main run loop.
    void setupSync(cloud::RemoteNotifications& application = cloud::RemoteNotifications::shared());

    const std::shared_ptr<cloud::SyncEngine>& syncEngine() const { return syncEngine_; }

  private:
    Configuration configuration_;
    std::shared_ptr<cloud::SyncEngine> syncEngine_;
};
