#pragma once
// Switches the cloud synchronisation of saved conversions on and off with the setting
// isiCloudSyncEnabled; the mirroring of settings through the cloud key-value store starts and
// stops with it. While on, `syncEngine()` keeps the store's records and the cloud records of the
// container "iCloud.com.halvenworks.quondel" in step, through the sync folder the user chose
// (a folder earlier versions synced through, inside the app's container, is kept as the choice).
//
// Threads: main thread only. The engine works on its own thread with its own connection to the
// store's file.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cloud/CloudDatabase.hpp"
#include "platform/cloud/RemoteNotifications.hpp"
#include "platform/cloud/SyncEngine.hpp"

class QuondelCloudKitSyncer {
  public:
    static constexpr const char* containerIdentifier = "iCloud.com.halvenworks.quondel";
    // Posted on the main queue when the engine starts, stops, or its status changes.
    static constexpr const char* statusNotification = "cloudSyncStatusChanged";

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

    // Stores the folder the user typed as the sync folder (foundation::paths::chooseSyncFolder);
    // a running engine moves to it at once (the zone made there anew, every record sent). Answers
    // the folder or why it cannot be used.
    foundation::Result<std::filesystem::path, std::string> chooseSyncFolder(std::string_view typed);

  private:
    void startEngine();
    static void announceStatus();

    Configuration configuration_;
    std::shared_ptr<cloud::SyncEngine> syncEngine_;
    foundation::ObservationToken statusToken_;
};
