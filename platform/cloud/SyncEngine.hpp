#pragma once
// Keeps the local rows of the synchronised types and their records in a cloud database in step.
// Local changes go out in atomic batches carrying only the fields that changed; the cloud's
// changes come in, writing only fields that differ; rows marked removed have their cloud records
// deleted and are then purged. The engine fetches on start, when the remote-change notification
// is posted on the default centre, and when the database reports another client's change; it
// pushes on start and after every local change. Failures that may pass ("server busy", no
// network) are retried after the time the server asks for, else with a back-off doubling from one
// second to five minutes; nothing is lost meanwhile, since what to send is worked out afresh.
// One record that cannot be sent (its cloud file cannot be read) or stored (a number that is not
// finite, a value the rows refuse) never holds up the others: it is set aside and tried again on
// its own with a delay doubling from one second to the same five minutes, a fetched one kept in the
// bookkeeping until it is stored or a newer version replaces it.
//
// Threads: the work runs on the engine's own serial queue; retries wait on the main run loop's
// clock. The engine stops when destroyed: no work starts after that, and work under way ends
// first. The diagnostic log (console lines "SyncEngine: ...") names record ids, counts and error
// codes, never field values.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/CloudDatabase.hpp"
#include "platform/cloud/SyncedType.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Observable.hpp"

namespace cloud {

class SyncEngine {
  public:
    struct Configuration {
        std::vector<std::shared_ptr<SyncedType>> types;
        std::shared_ptr<CloudDatabase> database;
        // The engine's bookkeeping (a SQLite file; not in a synced folder).
        std::filesystem::path stateFile;
        // Posted on the default notification centre when a push for the engine arrived.
        std::string remoteChangeNotification = "cloudKitDataDidChangeRemotely";
        std::size_t batchSize = 400;
        double longestBackOff = 300;
    };

    // How the engine is doing, for the user.
    struct Status {
        // Records set aside: each waits for its own next try.
        std::size_t setAside = 0;
        // Cloud records that could not be read at the last fetch (left as they are).
        std::size_t unreadable = 0;
        // Why the last pass failed as a whole (an error code), while its retry waits.
        std::optional<std::string> failure;
        // When a pass last went through.
        std::optional<foundation::Date> lastSync;
    };

    explicit SyncEngine(Configuration configuration);
    ~SyncEngine();
    SyncEngine(const SyncEngine&) = delete;
    SyncEngine& operator=(const SyncEngine&) = delete;

    void setDiagnosticLogging(bool on);
    bool isDiagnosticLogging() const;
    // The identifiers of the engine's subscriptions (one per synchronised type).
    std::vector<std::string> subscriptionIdentifiers() const;

    // Asks for a fetch followed by a push, or for a push alone.
    void syncNow();
    void pushNow();
    // Blocks until the work queued so far has run (tests).
    void waitUntilIdle();
    // True while a retry waits for its time.
    bool isRetryScheduled() const;
    Status status() const;
    // `callback` runs (on the engine's thread) after the status may have changed.
    [[nodiscard]] foundation::ObservationToken observeStatus(std::function<void()> callback);

  private:
    struct Core;
    std::shared_ptr<Core> core_;
};

} // namespace cloud
