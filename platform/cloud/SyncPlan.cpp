/*
 * Compares rows, shadow and cloud field by field. A row that differs from the shadow has something
 * to send; a cloud record that differs from the row has something to store, unless the row's own
 * change is still unsent. Both functions only build a plan. Its shadowChange must be committed
 * after the rest has succeeded, since a shadow updated too early would hide the difference from
 * the next push.
 */
#include "platform/cloud/SyncPlan.hpp"

#include <map>
#include <set>

#include "platform/cloud/SyncFolderName.hpp"

namespace cloud {

using foundation::PropertyDictionary;

namespace {

const foundation::PropertyValue* fieldOf(const PropertyDictionary& fields, const std::string& key) {
    auto it = fields.find(key);
    return it == fields.end() ? nullptr : &it->second;
}

// A field missing on both sides counts as equal, one missing on a single side as different.
bool sameField(const foundation::PropertyValue* a, const foundation::PropertyValue* b) {
    return a == b || (a && b && *a == *b);
}

} // namespace

SyncPlan SyncPlan::push(const std::vector<SyncedType::LocalRecord>& local, const SyncState::Shadow& shadow,
                        const std::string& recordType, const RecordZoneID& zone) {
    SyncPlan plan;
    for (const auto& row : local) {
        auto known = shadow.find(row.recordName);
        if (row.isDeleted) {
            if (known == shadow.end()) {
                plan.purges.push_back(row.recordName);
            } else {
                plan.deletions.push_back(RecordID{row.recordName, zone});
                plan.shadowChange.removed.push_back(row.recordName);
            }
            continue;
        }
        CloudRecord save{recordType, RecordID{row.recordName, zone}, {}};
        for (const auto& [key, value] : row.fields)
            if (known == shadow.end() || !sameField(&value, fieldOf(known->second, key)))
                save.fields.emplace(key, value);
        // A live row equal to its shadow leaves no trace in the plan, so repeating a push without
        // changes sends nothing.
        if (save.fields.empty()) continue;
        // The new shadow entry starts from the old one because the save holds changed fields only:
        // shadow {a:1, b:2} and row {a:1, b:3} save {b:3} and leave {a:1, b:3}.
        PropertyDictionary after = known == shadow.end() ? PropertyDictionary{} : known->second;
        for (const auto& [key, value] : save.fields)
            after.insert_or_assign(key, value);
        plan.shadowChange.set.emplace(row.recordName, std::move(after));
        plan.saves.push_back(std::move(save));
    }
    return plan;
}

SyncPlan SyncPlan::fetch(const ZoneChanges& changes, const std::vector<SyncedType::LocalRecord>& local,
                         const SyncState::Shadow& shadow, const SyncedType& type) {
    const std::string recordType = type.recordType();
    SyncPlan plan;
    std::map<std::string, const SyncedType::LocalRecord*> rows;
    for (const auto& row : local)
        rows.emplace(row.recordName, &row);
    std::set<std::string> listed;
    // Records that cannot be read, are not of the type or make no row: unknown, never taken for
    // deletions.
    std::set<std::string> unknown;
    for (const auto& id : changes.unreadable)
        unknown.insert(id.recordName);
    for (const auto& record : changes.changed) {
        const std::string& name = record.recordID.recordName;
        if (!SyncFolderName::isValid(name)) continue;
        if (record.recordType != recordType || !type.isReadable(record.fields)) {
            unknown.insert(name);
            continue;
        }
        listed.insert(name);
        // The shadow takes the cloud's fields whole, even those the row does not accept below.
        // With shadow 1, row 2 and cloud 3, the row keeps 2, the shadow becomes 3, and the next
        // push still finds a difference and sends 2. For a row marked removed, this entry makes
        // the next push delete the record instead of merely purging the row.
        plan.shadowChange.set.insert_or_assign(name, record.fields);
        auto row = rows.find(name);
        if (row == rows.end()) {
            plan.writes.push_back({name, record.fields, {}});
            continue;
        }
        // A row marked removed goes with its deletion; the cloud's edits do not bring it back.
        if (row->second->isDeleted) continue;
        auto known = shadow.find(name);
        SyncedType::RemoteWrite write{name, {}, {}};
        for (const auto& [key, value] : record.fields) {
            const auto* mine = fieldOf(row->second->fields, key);
            if (sameField(&value, mine)) continue;
            // Without a shadow entry nothing shows that the row's value is an unsent change, so
            // the cloud's value is written.
            const bool unsent = known != shadow.end() && !sameField(mine, fieldOf(known->second, key));
            if (unsent) continue;
            write.fields.emplace(key, value);
            // Records the row's value this plan was based on; a key the row lacks gets no entry.
            if (mine) write.expected.emplace(key, *mine);
        }
        if (!write.fields.empty()) plan.writes.push_back(std::move(write));
    }
    std::set<std::string> gone;
    for (const auto& id : changes.deleted)
        gone.insert(id.recordName);
    if (changes.isComplete)
        for (const auto& [name, fields] : shadow)
            if (!listed.contains(name)) gone.insert(name);
    plan.unknown.assign(unknown.begin(), unknown.end());
    for (const auto& name : gone) {
        // A name that is also listed or unknown stays, even if the cloud reports it deleted too.
        if (listed.contains(name) || unknown.contains(name)) continue;
        plan.shadowChange.removed.push_back(name);
        if (rows.contains(name)) plan.removals.push_back(name);
    }
    return plan;
}

} // namespace cloud
