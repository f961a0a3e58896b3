/*
 * Keeps local rows and cloud zones in step by running cycles on one serial queue. Local changes,
 * remote changes, timers and callers only note what is wanted and queue a cycle; the cycle then
 * takes each type through set-up, fetch, a retry of records set aside, and push. Plans are worked
 * out against a shadow kept in the bookkeeping, which is committed only after the rows or the
 * cloud have taken the changes. A failure of the whole ends the cycle and starts a back-off, while
 * a single refused record is set aside with its own waiting time so the others can proceed.
 */
#include "platform/cloud/SyncEngine.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "platform/cloud/SyncPlan.hpp"
#include "platform/cloud/SyncState.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/SerialQueue.hpp"

namespace cloud {

namespace {

// Zone "Notes" gives "Notes-changes". Set-up subscribes under this name and
// subscriptionIdentifiers() reports it, so both must go through here to agree.
std::string subscriptionIDOf(const SyncedType& type) {
    return type.zoneID().zoneName + "-changes";
}

std::string recordList(const std::vector<std::string>& names) {
    // Keeps log lines short: eight names are still written out, nine become "9 records".
    if (names.size() > 8) return std::to_string(names.size()) + " records";
    std::string out;
    for (const auto& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

} // namespace

// The engine's working part, used from several threads. The wants, timers and status are guarded
// by `mutex`; the bookkeeping and the set-aside lists belong to the queue's thread and have no
// lock, so they may be touched only from within a cycle.
struct SyncEngine::Core {
    // What reaches the engine from outside (observers, timers); closed before the engine goes, so
    // nothing outside can start work on a core being destroyed.
    struct Gate {
        std::mutex mutex;
        Core* core = nullptr;
        void request(bool fetch, bool push) {
            // Held for the whole call, not just the check, so stop() cannot clear the pointer
            // while a request is still using the core. The lock order is therefore gate first,
            // then the core's mutex.
            std::lock_guard guard(mutex);
            if (core) core->request(fetch, push);
        }
        void retryDue() {
            std::lock_guard guard(mutex);
            if (core) core->retryDue();
        }
    };

    // A record set aside: the tries so far and when the next one is due.
    struct SetAside {
        int attempts = 0;
        foundation::Date due;
    };
    using SetAsides = std::map<std::string, SetAside>; // by record name

    explicit Core(Configuration c) : config(std::move(c)) {}

    void start();
    void stop();
    void request(bool fetch, bool push);
    void retryDue();
    void cycle();
    bool setUp(SyncedType& type);
    bool fetch(SyncedType& type);
    bool push(SyncedType& type);
    // Stores again the fetched records of `type` set aside whose time has come.
    bool retrySetAside(SyncedType& type);
    // Stores a fetch plan's writes and removals, setting aside what the rows refuse; false when
    // the store failed as a whole.
    bool store(SyncedType& type, SyncPlan& plan, const std::vector<CloudRecord>& fetched);
    void setAside(SetAsides& records, const std::string& name, const char* what, const std::string& why);
    void scheduleSetAsideRetry();
    void publishStatus();
    void failed(const char* what, const std::string& code, std::optional<double> retryAfter);
    void log(const std::string& line) const {
        if (logging) foundation::console::print("SyncEngine: " + line);
    }

    Configuration config;
    std::atomic<bool> logging{false};
    std::atomic<bool> stopping{false};
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();

    mutable std::mutex mutex; // the requests, the retries and the status below
    // `cycleQueued` means a cycle is waiting to begin, not that one is running.
    bool fetchWanted = false, pushWanted = false, cycleQueued = false;
    int failures = 0;
    foundation::Date backOffUntil{};
    std::optional<foundation::TimerId> retryTimer, setAsideTimer;
    Status status;
    foundation::ObserverList<> statusObservers;

    // The engine's thread only.
    std::unique_ptr<SyncState> state;
    // Runs parallel to `config.types`, by index. All of it is reset when a zone turns out to be
    // missing, so the next cycle sets up every type again.
    std::vector<bool> setUpDone;
    // Set aside by zone: records that could not be sent, and fetched ones the rows refused.
    std::map<std::string, SetAsides> unsent, unstored;
    std::map<std::string, std::set<std::string>> unreadable;

    std::vector<foundation::ObservationToken> observations;
    foundation::SerialQueue queue{"SyncEngine"}; // last: its tasks finish before the rest goes
};

void SyncEngine::Core::start() {
    gate->core = this;
    setUpDone.assign(config.types.size(), false);
    // Callbacks hold the gate weakly: one that fires late finds either no gate or a gate without a
    // core, and does nothing in both cases.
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
    // The first cycle needs no event: it picks up whatever changed on either side while no engine
    // was running.
    request(true, true);
}

void SyncEngine::Core::stop() {
    {
        // Taking the gate's lock waits for a request in progress; after this block no observer or
        // timer can reach the core.
        std::lock_guard guard(gate->mutex);
        gate->core = nullptr;
    }
    observations.clear();
    stopping = true;
    // Waited for without holding `mutex`, which a running cycle needs. The timers are cancelled
    // only afterwards, because a cycle finishing now may still have scheduled one.
    queue.waitUntilIdle();
    std::lock_guard guard(mutex);
    for (auto* timer : {&retryTimer, &setAsideTimer}) {
        if (*timer) foundation::RunLoop::main().cancel(**timer);
        timer->reset();
    }
}

void SyncEngine::Core::request(bool fetch, bool push) {
    {
        std::lock_guard guard(mutex);
        fetchWanted = fetchWanted || fetch;
        pushWanted = pushWanted || push;
        // Requests made before the cycle begins fold into it: a push request followed by a fetch
        // request gives one cycle that does both.
        if (cycleQueued) return;
        cycleQueued = true;
    }
    queue.async([this] { cycle(); });
}

void SyncEngine::Core::retryDue() {
    {
        std::lock_guard guard(mutex);
        retryTimer.reset();
        // Without clearing the back-off, the cycle requested below could still find itself too
        // early and return, with no timer left to bring it back.
        backOffUntil = foundation::Date{};
    }
    request(true, true);
}

void SyncEngine::Core::failed(const char* what, const std::string& code, std::optional<double> retryAfter) {
    {
        std::lock_guard guard(mutex);
        status.failure = code;
    }
    // Called between the two locked sections because publishStatus() locks `mutex` itself and its
    // observers may ask for the status.
    publishStatus();
    std::lock_guard guard(mutex);
    ++failures;
    // A wait named by the database is used if positive, otherwise the delay doubles with each
    // failure in a row: 1, 2, 4, 8 s. Both are capped by `longestBackOff`, and the exponent stops
    // at 20 to keep the number bounded.
    const double delay = retryAfter && *retryAfter > 0
                             ? std::min(*retryAfter, config.longestBackOff)
                             : std::min(config.longestBackOff, std::ldexp(1.0, std::min(failures - 1, 20)));
    log(std::string(what) + " failed (" + code + "); trying again in " +
        std::to_string(static_cast<int>(delay)) + " s");
    // The cycle has already taken its wants and ended partway, so both are set again; otherwise
    // the types it did not reach would wait for some new event.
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
        // Cleared before the work starts, so a change arriving during this cycle queues another
        // one instead of being lost.
        cycleQueued = false;
        // Returning before the swap leaves the wants set. Requests made during a back-off are thus
        // remembered and served by the retry.
        if (stopping || foundation::Date::now() < backOffUntil) return; // the retry comes back for it
        std::swap(fetchNow, fetchWanted);
        std::swap(pushNow, pushWanted);
    }
    // Opened on the queue's thread at the first cycle that needs it. After a failure it stays
    // null, and the next cycle tries again.
    if (!state) {
        auto opened = SyncState::open(config.stateFile);
        if (!opened)
            return failed("opening the bookkeeping", std::to_string(opened.error().code), std::nullopt);
        state = std::move(opened).value();
    }
    // The order matters: fetched changes are stored and committed first, so the push compares rows
    // with an up-to-date shadow. Each step that returns false has already called failed(), which
    // schedules the retry, so the cycle just leaves and later types wait with it.
    for (std::size_t i = 0; i < config.types.size() && !stopping; ++i) {
        SyncedType& type = *config.types[i];
        if (!setUpDone[i] && !(setUpDone[i] = setUp(type))) return;
        if (fetchNow && !fetch(type)) return;
        // Runs in push-only cycles too; the set-aside timer relies on that, as it asks only for a
        // push.
        if (!retrySetAside(type)) return;
        if (pushNow && !push(type)) return;
    }
    {
        std::lock_guard guard(mutex);
        // Only a pass that reaches this point resets the count, so a failure in the last type
        // keeps lengthening the delay even if the earlier types succeed each time.
        failures = 0;
        status.failure.reset();
        status.lastSync = foundation::Date::now();
    }
    scheduleSetAsideRetry();
    publishStatus();
}

void SyncEngine::Core::setAside(SetAsides& records, const std::string& name, const char* what,
                                const std::string& why) {
    // A name not yet listed starts at zero tries, giving waits of 1, 2, 4 s and so on up to
    // `longestBackOff`. The count is kept per record, so one stubborn record does not slow the
    // rest.
    SetAside& record = records[name];
    ++record.attempts;
    const double delay = std::min(config.longestBackOff, std::ldexp(1.0, std::min(record.attempts - 1, 20)));
    record.due = foundation::Date::now().addingTimeInterval(delay);
    log("set aside " + name + " (" + what + ": " + why + "); trying it again in " +
        std::to_string(static_cast<int>(delay)) + " s");
}

void SyncEngine::Core::scheduleSetAsideRetry() {
    std::optional<foundation::Date> next;
    // One timer serves all records, set for the earliest due time: with records due in 3 s and 40
    // s it fires after 3 s, and the cycle it starts sets the timer for the other.
    for (const auto* zones : {&unsent, &unstored})
        for (const auto& [zone, records] : *zones)
            for (const auto& [name, record] : records)
                if (!next || record.due < *next) next = record.due;
    std::lock_guard guard(mutex);
    if (setAsideTimer) foundation::RunLoop::main().cancel(*setAsideTimer);
    setAsideTimer.reset();
    if (!next || stopping) return;
    std::weak_ptr<Gate> weak = gate;
    // A record may have come due while the cycle was still working; it then gets a delay of zero,
    // not a negative one.
    const double delay = std::max(0.0, next->timeIntervalSince(foundation::Date::now()));
    setAsideTimer = foundation::RunLoop::main().postAfter(delay, [weak] {
        if (auto g = weak.lock()) g->request(false, true);
    });
}

void SyncEngine::Core::publishStatus() {
    std::size_t waiting = 0, damaged = 0;
    for (const auto& [zone, records] : unsent)
        waiting += records.size();
    // Fetched records waiting to be stored are counted from the bookkeeping, which also knows
    // those of earlier runs; adding `unstored` would count the same records twice. The bookkeeping
    // is null when opening it is what failed.
    if (state)
        for (const auto& type : config.types)
            waiting += state->setAside(type->zoneID().zoneName).size();
    for (const auto& [zone, names] : unreadable)
        damaged += names.size();
    {
        std::lock_guard guard(mutex);
        status.setAside = waiting;
        status.unreadable = damaged;
    }
    // Notified with `mutex` released, since an observer that calls status() would otherwise
    // deadlock.
    statusObservers.notify();
}

// Makes the zone before the subscription that names it. If the second step fails the type stays
// not set up, and the next cycle repeats both.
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
        // The zone has gone, so set-up must run again before another fetch; the failure below
        // schedules the cycle that does it.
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
    // With no identity kept, as on a first sync, this is false. Only a kept identity that differs
    // marks the zone as new; the old shadow is then left out of the plan and cleared in the commit
    // below.
    const bool newZone = knownIdentity && *knownIdentity != changes.value().zoneIdentity;
    static const SyncState::Shadow none;
    SyncPlan plan =
        SyncPlan::fetch(changes.value(), local.value(), newZone ? none : state->shadow(zone), type);
    if (!store(type, plan, changes.value().changed)) return false;
    // Records that cannot be read stay unknown until a readable version or their deletion comes.
    auto& unknown = unreadable[zone];
    // A complete listing, or a new zone, makes the earlier list obsolete; what is still unreadable
    // comes back through `plan.unknown`. A partial fetch only takes out the names it mentions.
    if (changes.value().isComplete || newZone) unknown.clear();
    for (const auto& record : changes.value().changed)
        if (record.recordType == type.recordType()) unknown.erase(record.recordID.recordName);
    for (const auto& id : changes.value().deleted)
        unknown.erase(id.recordName);
    std::vector<std::string> newlyUnknown;
    for (const auto& name : plan.unknown)
        if (unknown.insert(name).second) newlyUnknown.push_back(name);
    if (!newlyUnknown.empty()) log("cannot read " + recordList(newlyUnknown) + "; left as they are");
    plan.shadowChange.clear = newZone;
    // Token and identity travel with the shadow changes, after the rows were stored. A failed
    // store returns before this point, so the old token stays and the same changes are fetched
    // again.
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

bool SyncEngine::Core::store(SyncedType& type, SyncPlan& plan, const std::vector<CloudRecord>& fetched) {
    const std::string zone = type.zoneID().zoneName;
    std::vector<SyncedType::Refusal> refused;
    if (!plan.writes.empty() || !plan.removals.empty()) {
        auto applied = type.apply(plan.writes, plan.removals);
        if (!applied) {
            failed("storing fetched records", "local", std::nullopt);
            return false;
        }
        refused = std::move(applied).value();
    }
    // A refused record keeps its row and its shadow as they were, and waits in the bookkeeping.
    std::set<std::string> waiting;
    for (const auto& refusal : refused) {
        waiting.insert(refusal.recordName);
        // Recording the shadow would claim that the row holds the fetched version. The fetched
        // fields are kept in the bookkeeping instead, because a fetch from the new token need not
        // bring them again.
        plan.shadowChange.set.erase(refusal.recordName);
        for (const auto& record : fetched)
            if (record.recordID.recordName == refusal.recordName)
                plan.shadowChange.setAside.insert_or_assign(refusal.recordName, record.fields);
        setAside(unstored[zone], refusal.recordName, "storing", refusal.reason);
    }
    // What came whole, or went, is no longer waiting.
    const auto& aside = state->setAside(zone);
    // Drops both traces of a waiting record: the tries in memory and, if there is one, the copy in
    // the bookkeeping. Names refused just now are skipped, or they would be released in the same
    // commit that sets them aside.
    auto release = [&](const std::string& name) {
        if (waiting.contains(name)) return;
        unstored[zone].erase(name);
        if (aside.contains(name)) plan.shadowChange.released.push_back(name);
    };
    for (const auto& [name, fields] : plan.shadowChange.set)
        release(name);
    for (const auto& name : plan.shadowChange.removed)
        release(name);
    // One that makes no row waits for a readable version, not for another try.
    for (const auto& name : plan.unknown)
        release(name);
    return true;
}

bool SyncEngine::Core::retrySetAside(SyncedType& type) {
    const std::string zone = type.zoneID().zoneName;
    const auto now = foundation::Date::now();
    ZoneChanges due;
    // The kept fields are dressed up as a small set of fetched changes, so that the retry takes
    // the same planning and storing path as a real fetch.
    for (const auto& [name, fields] : state->setAside(zone)) {
        // Kept from an earlier run: tried at once.
        auto known = unstored[zone].find(name);
        if (known != unstored[zone].end() && now < known->second.due) continue;
        due.changed.push_back(CloudRecord{type.recordType(), RecordID{name, type.zoneID()}, fields});
    }
    if (due.changed.empty()) return true;
    auto local = type.localRecords();
    if (!local) {
        failed("reading local records", "local", std::nullopt);
        return false;
    }
    // Planned afresh against the present rows and shadow, since the row may have been edited
    // locally since the refusal.
    SyncPlan plan = SyncPlan::fetch(due, local.value(), state->shadow(zone), type);
    if (!store(type, plan, due.changed)) return false;
    unreadable[zone].insert(plan.unknown.begin(), plan.unknown.end());
    // This change carries no token, so the place reached in the zone's changes stays where the
    // last fetch left it.
    if (auto committed = state->commit(zone, plan.shadowChange); !committed) {
        failed("keeping the bookkeeping", std::to_string(committed.error().code), std::nullopt);
        return false;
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
    // Records set aside wait for their time; those with nothing left to send are in step again.
    SetAsides& aside = unsent[zone];
    {
        const auto now = foundation::Date::now();
        std::set<std::string> planned;
        for (const auto& r : plan.saves)
            planned.insert(r.recordID.recordName);
        for (const auto& id : plan.deletions)
            planned.insert(id.recordName);
        // Drops tries for records the plan no longer sends, for instance after an edit was undone.
        // It must come before the filtering below, which takes waiting records out of the plan and
        // would make them look finished.
        std::erase_if(aside, [&](const auto& entry) { return !planned.contains(entry.first); });
        auto waits = [&](const std::string& name) {
            auto it = aside.find(name);
            return it != aside.end() && now < it->second.due;
        };
        std::erase_if(plan.saves, [&](const CloudRecord& r) { return waits(r.recordID.recordName); });
        std::erase_if(plan.deletions, [&](const RecordID& id) { return waits(id.recordName); });
    }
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
            // Records that stopped the batch are set aside; the rest go again at once.
            std::set<std::string> stopped;
            for (const auto& failure : sent.error().failedRecords)
                stopped.insert(failure.recordName);
            const auto inBatch = [&](const std::string& name) {
                return std::any_of(batchSaves.begin(), batchSaves.end(),
                                   [&](const auto& r) { return r.recordID.recordName == name; }) ||
                       std::any_of(batchDeletions.begin(), batchDeletions.end(),
                                   [&](const auto& id) { return id.recordName == name; });
            };
            // At least one named record must be in this batch: its removal shortens the plan, so
            // `continue` cannot repeat forever. An error naming none of them counts as a failure
            // of the whole and backs off.
            if (sent.error().code == CloudError::Code::partialFailure &&
                std::any_of(stopped.begin(), stopped.end(), inBatch)) {
                for (const auto& failure : sent.error().failedRecords)
                    if (inBatch(failure.recordName))
                        setAside(aside, failure.recordName, "sending", CloudError::name(failure.code));
                // Erased from the current position on, with the positions unchanged. If B stops
                // the batch A, B, C, then A and C go again, joined by the next record in line.
                plan.saves.erase(
                    std::remove_if(plan.saves.begin() + static_cast<std::ptrdiff_t>(saveAt), plan.saves.end(),
                                   [&](const auto& r) { return stopped.contains(r.recordID.recordName); }),
                    plan.saves.end());
                plan.deletions.erase(
                    std::remove_if(plan.deletions.begin() + static_cast<std::ptrdiff_t>(deleteAt),
                                   plan.deletions.end(),
                                   [&](const auto& id) { return stopped.contains(id.recordName); }),
                    plan.deletions.end());
                continue;
            }
            if (sent.error().code == CloudError::Code::zoneNotFound)
                setUpDone.assign(setUpDone.size(), false);
            failed("sending changes", CloudError::name(sent.error().code), sent.error().retryAfter);
            return false;
        }
        SyncState::Change change;
        std::vector<std::string> saved, deleted;
        // Every save must have its shadow in the plan, as at() throws otherwise. Success also
        // forgets earlier tries, so a later refusal starts again at 1 s.
        for (const auto& r : batchSaves) {
            saved.push_back(r.recordID.recordName);
            change.set.emplace(r.recordID.recordName, plan.shadowChange.set.at(r.recordID.recordName));
            aside.erase(r.recordID.recordName);
        }
        for (const auto& id : batchDeletions) {
            deleted.push_back(id.recordName);
            change.removed.push_back(id.recordName);
            aside.erase(id.recordName);
        }
        // Committed batch by batch, so a failure in a later batch does not cause the earlier ones
        // to be sent again.
        if (auto committed = state->commit(zone, change); !committed) {
            failed("keeping the bookkeeping", std::to_string(committed.error().code), std::nullopt);
            return false;
        }
        log("sent " + std::to_string(saved.size()) + " saves (" + recordList(saved) + "), " +
            std::to_string(deleted.size()) + " deletions (" + recordList(deleted) + ")");
        // Local rows of deleted records go only once the cloud has accepted the deletion and the
        // bookkeeping has recorded it.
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
    // Does not cut a back-off short: the request is noted, but the cycle returns at once until the
    // retry is due.
    core_->gate->request(true, true);
}

void SyncEngine::pushNow() {
    core_->gate->request(false, true);
}

void SyncEngine::waitUntilIdle() {
    // Waits for queued cycles only; a retry held by a timer may still be pending when this
    // returns.
    core_->queue.waitUntilIdle();
}

bool SyncEngine::isRetryScheduled() const {
    std::lock_guard guard(core_->mutex);
    // The run loop is asked as well, because the stored id remains until retryDue() clears it,
    // even if the timer has already fired.
    return core_->retryTimer && foundation::RunLoop::main().isScheduled(*core_->retryTimer);
}

SyncEngine::Status SyncEngine::status() const {
    std::lock_guard guard(core_->mutex);
    return core_->status;
}

foundation::ObservationToken SyncEngine::observeStatus(std::function<void()> callback) {
    return core_->statusObservers.add(std::move(callback));
}

} // namespace cloud
