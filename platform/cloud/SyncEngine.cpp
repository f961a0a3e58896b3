#include "platform/cloud/SyncEngine.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

#include "platform/cloud/SyncPlan.hpp"
#include "platform/cloud/SyncState.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/SerialQueue.hpp"

namespace cloud {

namespace {

std::string subscriptionIDOf(const SyncedType& type) {
    return type.zoneID().zoneName + "-changes";
}

std::string recordList(const std::vector<std::string>& names) {
    if (names.size() > 8) return std::to_string(names.size()) + " records";
    std::string out;
    for (const auto& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

} // namespace

struct SyncEngine::Core {
    // What reaches the engine from outside (observers, timers); closed before the engine goes, so
    // nothing outside can start work on a core being destroyed.
    struct Gate {
        std::mutex mutex;
        Core* core = nullptr;
        void request(bool fetch, bool push) {
            std::lock_guard guard(mutex);
            if (core) core->request(fetch, push);
        }
        void retryDue() {
            std::lock_guard guard(mutex);
            if (core) core->retryDue();
        }
    };

    explicit Core(Configuration c) : config(std::move(c)) {}

    void start();
    void stop();
    void request(bool fetch, bool push);
    void retryDue();
    void cycle();
    bool setUp(SyncedType& type);
    bool fetch(SyncedType& type);
    bool push(SyncedType& type);
    void failed(const char* what, const std::string& code, std::optional<double> retryAfter);
    void log(const std::string& line) const {
        if (logging) foundation::console::print("SyncEngine: " + line);
    }

    Configuration config;
    std::atomic<bool> logging{false};
    std::atomic<bool> stopping{false};
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();

    std::mutex mutex; // the requests and the retry below
    bool fetchWanted = false, pushWanted = false, cycleQueued = false;
    int failures = 0;
    foundation::Date backOffUntil{};
    std::optional<foundation::TimerId> retryTimer;

    // The engine's thread only.
    std::unique_ptr<SyncState> state;
    std::vector<bool> setUpDone;

    std::vector<foundation::ObservationToken> observations;
    foundation::SerialQueue queue{"SyncEngine"}; // last: its tasks finish before the rest goes
};

void SyncEngine::Core::start() {
    gate->core = this;
    setUpDone.assign(config.types.size(), false);
    std::weak_ptr<Gate> weak = gate;
    auto remote = [weak] {
        if (auto g = weak.lock()) g->request(true, true);
    };
    observations.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
        config.remoteChangeNotification, nullptr, [remote](const foundation::Notification&) { remote(); }));
    observations.push_back(config.database->observeRemoteChanges(remote));
    for (const auto& type : config.types)
        observations.push_back(type->observeLocalChanges([weak] {
            if (auto g = weak.lock()) g->request(false, true);
        }));
    request(true, true);
}

void SyncEngine::Core::stop() {
    {
        std::lock_guard guard(gate->mutex);
        gate->core = nullptr;
    }
    observations.clear();
    stopping = true;
    {
        std::lock_guard guard(mutex);
        if (retryTimer) foundation::RunLoop::main().cancel(*retryTimer);
        retryTimer.reset();
    }
    queue.waitUntilIdle();
}

void SyncEngine::Core::request(bool fetch, bool push) {
    {
        std::lock_guard guard(mutex);
        fetchWanted = fetchWanted || fetch;
        pushWanted = pushWanted || push;
        if (cycleQueued) return;
        cycleQueued = true;
    }
    queue.async([this] { cycle(); });
}

void SyncEngine::Core::retryDue() {
    {
        std::lock_guard guard(mutex);
        retryTimer.reset();
        backOffUntil = foundation::Date{};
    }
    request(true, true);
}

void SyncEngine::Core::failed(const char* what, const std::string& code, std::optional<double> retryAfter) {
    std::lock_guard guard(mutex);
    ++failures;
    const double delay = retryAfter && *retryAfter > 0
                             ? std::min(*retryAfter, config.longestBackOff)
                             : std::min(config.longestBackOff, std::ldexp(1.0, std::min(failures - 1, 20)));
    log(std::string(what) + " failed (" + code + "); trying again in " +
        std::to_string(static_cast<int>(delay)) + " s");
    fetchWanted = pushWanted = true;
    backOffUntil = foundation::Date{foundation::Date::now().timeIntervalSinceReferenceDate + delay};
    if (retryTimer) foundation::RunLoop::main().cancel(*retryTimer);
    std::weak_ptr<Gate> weak = gate;
    retryTimer = foundation::RunLoop::main().postAfter(delay, [weak] {
        if (auto g = weak.lock()) g->retryDue();
    });
}

void SyncEngine::Core::cycle() {
    bool fetchNow = false, pushNow = false;
    {
        std::lock_guard guard(mutex);
        cycleQueued = false;
        if (stopping || foundation::Date::now() < backOffUntil) return; // the retry comes back for it
        std::swap(fetchNow, fetchWanted);
        std::swap(pushNow, pushWanted);
    }
    if (!state) {
        auto opened = SyncState::open(config.stateFile);
        if (!opened)
            return failed("opening the bookkeeping", std::to_string(opened.error().code), std::nullopt);
        state = std::move(opened).value();
    }
    for (std::size_t i = 0; i < config.types.size() && !stopping; ++i) {
        SyncedType& type = *config.types[i];
        if (!setUpDone[i] && !(setUpDone[i] = setUp(type))) return;
        if (fetchNow && !fetch(type)) return;
        if (pushNow && !push(type)) return;
    }
    std::lock_guard guard(mutex);
    failures = 0;
}

bool SyncEngine::Core::setUp(SyncedType& type) {
    if (auto saved = config.database->saveZone(type.zoneID()); !saved) {
        failed("making the zone", CloudError::name(saved.error().code), saved.error().retryAfter);
        return false;
    }
    auto subscribed =
        config.database->saveSubscription(CloudSubscription{subscriptionIDOf(type), type.zoneID()});
    if (!subscribed) {
        failed("subscribing", CloudError::name(subscribed.error().code), subscribed.error().retryAfter);
        return false;
    }
    return true;
}

bool SyncEngine::Core::fetch(SyncedType& type) {
    const std::string zone = type.zoneID().zoneName;
    auto changes = config.database->fetchChanges(type.zoneID(), state->value("token/" + zone));
    if (!changes) {
        if (changes.error().code == CloudError::Code::zoneNotFound) setUpDone.assign(setUpDone.size(), false);
        failed("fetching", CloudError::name(changes.error().code), changes.error().retryAfter);
        return false;
    }
    auto local = type.localRecords();
    if (!local) {
        failed("reading local records", "local", std::nullopt);
        return false;
    }
    // A zone made anew (another folder, a reset): what the old one had says nothing.
    const auto knownIdentity = state->value("identity/" + zone);
    const bool newZone = knownIdentity && *knownIdentity != changes.value().zoneIdentity;
    static const SyncState::Shadow none;
    SyncPlan plan = SyncPlan::fetch(changes.value(), local.value(), newZone ? none : state->shadow(zone),
                                    type.recordType());
    if (!plan.writes.empty() || !plan.removals.empty()) {
        if (auto applied = type.apply(plan.writes, plan.removals); !applied) {
            failed("storing fetched records", "local", std::nullopt);
            return false;
        }
    }
    plan.shadowChange.clear = newZone;
    plan.shadowChange.values["token/" + zone] = changes.value().changeToken;
    plan.shadowChange.values["identity/" + zone] = changes.value().zoneIdentity;
    if (auto committed = state->commit(zone, plan.shadowChange); !committed) {
        failed("keeping the bookkeeping", std::to_string(committed.error().code), std::nullopt);
        return false;
    }
    if (!plan.writes.empty() || !plan.removals.empty() || newZone) {
        std::vector<std::string> written;
        for (const auto& w : plan.writes)
            written.push_back(w.recordName);
        log("fetched " + std::to_string(changes.value().changed.size()) + " changed, " +
            std::to_string(changes.value().deleted.size()) + " deleted; wrote " + recordList(written) +
            "; removed " + recordList(plan.removals) + (newZone ? "; the zone is new" : ""));
    }
    return true;
}

bool SyncEngine::Core::push(SyncedType& type) {
    const std::string zone = type.zoneID().zoneName;
    auto local = type.localRecords();
    if (!local) {
        failed("reading local records", "local", std::nullopt);
        return false;
    }
    SyncPlan plan = SyncPlan::push(local.value(), state->shadow(zone), type.recordType(), type.zoneID());
    if (!plan.purges.empty()) {
        if (!type.purge(plan.purges)) return failed("purging", "local", std::nullopt), false;
        log("purged " + recordList(plan.purges));
    }
    std::size_t saveAt = 0, deleteAt = 0;
    while (saveAt < plan.saves.size() || deleteAt < plan.deletions.size()) {
        // One batch: saves first, then deletions, at most `batchSize` in all; each batch atomic.
        const std::size_t saves = std::min(plan.saves.size() - saveAt, config.batchSize);
        const std::size_t deletions = std::min(plan.deletions.size() - deleteAt, config.batchSize - saves);
        std::vector<CloudRecord> batchSaves(plan.saves.begin() + saveAt, plan.saves.begin() + saveAt + saves);
        std::vector<RecordID> batchDeletions(plan.deletions.begin() + deleteAt,
                                             plan.deletions.begin() + deleteAt + deletions);
        if (auto sent = config.database->modifyRecords(batchSaves, batchDeletions); !sent) {
            if (sent.error().code == CloudError::Code::zoneNotFound)
                setUpDone.assign(setUpDone.size(), false);
            failed("sending changes", CloudError::name(sent.error().code), sent.error().retryAfter);
            return false;
        }
        SyncState::Change change;
        std::vector<std::string> saved, deleted;
        for (const auto& r : batchSaves) {
            saved.push_back(r.recordID.recordName);
            change.set.emplace(r.recordID.recordName, plan.shadowChange.set.at(r.recordID.recordName));
        }
        for (const auto& id : batchDeletions) {
            deleted.push_back(id.recordName);
            change.removed.push_back(id.recordName);
        }
        if (auto committed = state->commit(zone, change); !committed) {
            failed("keeping the bookkeeping", std::to_string(committed.error().code), std::nullopt);
            return false;
        }
        log("sent " + std::to_string(saved.size()) + " saves (" + recordList(saved) + "), " +
            std::to_string(deleted.size()) + " deletions (" + recordList(deleted) + ")");
        if (!deleted.empty() && !type.purge(deleted)) return failed("purging", "local", std::nullopt), false;
        saveAt += saves;
        deleteAt += deletions;
    }
    return true;
}

SyncEngine::SyncEngine(Configuration configuration)
    : core_(std::make_shared<Core>(std::move(configuration))) {
    core_->start();
}

SyncEngine::~SyncEngine() {
    core_->stop();
}

void SyncEngine::setDiagnosticLogging(bool on) {
    core_->logging = on;
}

bool SyncEngine::isDiagnosticLogging() const {
    return core_->logging;
}

std::vector<std::string> SyncEngine::subscriptionIdentifiers() const {
    std::vector<std::string> ids;
    for (const auto& type : core_->config.types)
        ids.push_back(subscriptionIDOf(*type));
    return ids;
}

void SyncEngine::syncNow() {
    core_->gate->request(true, true);
}

void SyncEngine::pushNow() {
    core_->gate->request(false, true);
}

void SyncEngine::waitUntilIdle() {
    core_->queue.waitUntilIdle();
}

bool SyncEngine::isRetryScheduled() const {
    std::lock_guard guard(core_->mutex);
    return core_->retryTimer && foundation::RunLoop::main().isScheduled(*core_->retryTimer);
}

} // namespace cloud
