/*
 * Carries saved conversions between the local store and a synchronisation engine in both
 * directions. Rows go out whole, marked ones included, as dictionaries of fields; incoming records
 * are merged field by field into the rows they name, and removals and purges take rows out. The
 * methods that touch the store first lock the mutex and then ask for the shared connection, which
 * is opened at the first need. Failures of the store come back as text with its error code, while
 * a single bad record is only listed as refused.
 */
#include "app/bookmarks/QuondelTapeItemSyncedType.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/bookmarks/QuondelTapeItem.hpp"
#include "app/bookmarks/QuondelTapeItemTable.hpp"
#include "packages/rates/KTCurrencyManager.hpp"

using database::Database;
using foundation::PropertyValue;
using foundation::Result;

namespace {

// The record's own property list decides which keys are read, so a key it lacks is skipped later
// rather than failing the record.
bool isKnownField(const std::string& name) {
    for (const auto& p : QuondelTapeItem::properties())
        if (p.name == name) return true;
    return false;
}

// A record with a number that is not finite is refused whole: no property can hold it.
bool hasNonFiniteNumber(const foundation::PropertyDictionary& fields) {
    // Unknown keys cannot refuse a record, since they are never stored. The kind is tested before
    // the value is dereferenced, and integers need no test because they are always finite.
    for (const auto& [key, value] : fields)
        if (value.isReal() && isKnownField(key) && !std::isfinite(*value.doubleValue())) return true;
    return false;
}

// The row's value of a field as its cloud record holds it (booleans as 1 and 0).
std::optional<PropertyValue> recordValue(const QuondelTapeItem& item, const std::string& name) {
    // Going through recordFields gives the value in the form the engine was handed, so the two can
    // be compared directly: a flag that is set compares as 1, not as true.
    for (auto& [key, value] : item.recordFields())
        if (key == name) return value;
    return std::nullopt;
}

} // namespace

// The hub is looked up with the member, because the parameter has already been moved from. This
// relies on storeFile_ being declared before hub_ in the class.
QuondelTapeItemSyncedType::QuondelTapeItemSyncedType(std::filesystem::path storeFile)
    : storeFile_(std::move(storeFile)), hub_(database::ChangeHub::forFile(storeFile_)) {}

std::string QuondelTapeItemSyncedType::recordType() const {
    return std::string(QuondelTapeItem::className);
}

cloud::RecordZoneID QuondelTapeItemSyncedType::zoneID() const {
    return cloud::RecordZoneID{zoneName};
}

// Four fields must all pass. "USD", "EUR", 10 and 0.92 make a readable record; without the rate,
// or with the amount as text, it is not.
bool QuondelTapeItemSyncedType::isReadable(const foundation::PropertyDictionary& fields) const {
    const auto code = [&](const char* name) {
        auto it = fields.find(name);
        return it != fields.end() && it->second.string() &&
               KTCurrencyManager::hasCurrencyCodeForm(*it->second.string());
    };
    const auto number = [&](const char* name) {
        auto it = fields.find(name);
        // A whole amount such as 10 may arrive as an integer, so both number kinds count. Testing
        // the kind first keeps the dereference valid.
        return it != fields.end() && (it->second.isReal() || it->second.isInteger()) &&
               std::isfinite(*it->second.doubleValue());
    };
    return code("inputCurrency") && code("outputCurrency") && number("inputValue") &&
           number("conversionRate");
}

// Call with mutex_ held, as nothing here locks. A failed open leaves database_ empty, so the next
// call tries again. The pointer returned still belongs to database_.
Database* QuondelTapeItemSyncedType::connection(std::string& error) {
    if (!database_) {
        auto opened = Database::open(storeFile_, QuondelTapeItemTable::schema());
        if (!opened) {
            error = "cannot open the store (" + std::to_string(opened.error().code) + ")";
            return nullptr;
        }
        database_ = opened.value();
    }
    return database_.get();
}

Result<std::vector<cloud::SyncedType::LocalRecord>, std::string> QuondelTapeItemSyncedType::localRecords() {
    using R = Result<std::vector<LocalRecord>, std::string>;
    std::lock_guard guard(mutex_);
    std::string error;
    Database* db = connection(error);
    if (!db) return R::failure(error);
    auto query = db->statement(QuondelTapeItemTable::selectAll);
    if (!query) return R::failure("cannot read the store (" + std::to_string(query.error().code) + ")");
    std::vector<LocalRecord> records;
    for (;;) {
        // A step ends in one of three ways: an error, a row, or the end of the rows. An error
        // halfway drops what was gathered, so the caller gets the full list or a failure, not a
        // part.
        auto row = query.value().step();
        if (!row) return R::failure("cannot read the store (" + std::to_string(row.error().code) + ")");
        if (!row.value()) break;
        QuondelTapeItem item = QuondelTapeItemTable::read(query.value());
        LocalRecord record{item.uuid, {}, item.isDeleted};
        for (auto& [key, value] : item.recordFields())
            record.fields.insert_or_assign(key, std::move(value));
        records.push_back(std::move(record));
    }
    return R::success(std::move(records));
}

cloud::SyncedType::ApplyOutcome QuondelTapeItemSyncedType::apply(const std::vector<RemoteWrite>& writes,
                                                                 const std::vector<std::string>& removals) {
    std::lock_guard guard(mutex_);
    std::string error;
    Database* db = connection(error);
    if (!db) return ApplyOutcome::failure(error);
    std::vector<Refusal> refusals;
    auto written = db->write([&](Database& d) -> Database::Outcome {
        // Cleared inside the lambda, so a second run of it would not list the same refusal twice.
        refusals.clear();
        for (const auto& write : writes) {
            if (hasNonFiniteNumber(write.fields)) {
                refusals.push_back({write.recordName, "a number that is not finite"});
                continue;
            }
            auto find = d.statement(QuondelTapeItemTable::selectById);
            if (!find) return Database::Outcome::failure(find.error());
            find.value().bindText(1, write.recordName);
            auto found = find.value().step();
            if (!found) return Database::Outcome::failure(found.error());
            std::optional<QuondelTapeItem> stored;
            if (found.value()) stored = QuondelTapeItemTable::read(find.value());
            // The row has already been copied into `stored`, so the select can end here, before
            // the same table is written.
            find.value().reset();

            // Fields the incoming record lacks keep the row's values, or for a new record the
            // values of one made from no fields.
            QuondelTapeItem item = stored ? *stored : QuondelTapeItem::fromRecordFields({});
            const QuondelTapeItem before = item;
            for (const auto& [key, value] : write.fields) {
                if (key == QuondelTapeItem::primaryKey() || !isKnownField(key)) continue;
                // A field the user changed since the engine read the row keeps the user's value.
                if (stored) {
                    // For example, the engine read "Lunch", the user then typed "Dinner" and the
                    // cloud sends "Brunch": the row no longer equals the expected value, so
                    // "Dinner" stays. With no expected value for the key, the incoming one is
                    // taken.
                    auto expected = write.expected.find(key);
                    auto now = recordValue(item, key);
                    if (expected != write.expected.end() && now && !(*now == expected->second)) continue;
                }
                item.setValue(key, value);
            }
            item.uuid = write.recordName;
            // A merge that changed nothing is not written. A new record always goes on to the
            // upsert.
            if (stored && item == before) continue;
            // Each record on its own: one the table refuses leaves the others as they go.
            if (auto r = d.execute("SAVEPOINT incoming_record"); !r) return r;
            // Failing to prepare the statement is no fault of the record, so it ends the batch,
            // whereas a failed run below refuses only this record.
            auto save = d.statement(QuondelTapeItemTable::upsert);
            if (!save) return Database::Outcome::failure(save.error());
            QuondelTapeItemTable::bind(save.value(), item);
            if (auto r = save.value().run(); !r) {
                // Rolling back to a savepoint undoes the work but leaves the savepoint open, so
                // the release below is needed on this path too.
                if (auto back = d.execute("ROLLBACK TO incoming_record"); !back) return back;
                refusals.push_back(
                    {write.recordName, "the store refused it (" + std::to_string(r.error().code) + ")"});
            }
            if (auto r = d.execute("RELEASE incoming_record"); !r) return r;
        }
        // Removals come after the writes, so a name in both lists ends up removed. The row goes
        // whether it was marked or not, and a name without a row changes nothing.
        for (const auto& name : removals) {
            auto remove = d.statement(QuondelTapeItemTable::deleteById);
            if (!remove) return Database::Outcome::failure(remove.error());
            remove.value().bindText(1, name);
            if (auto r = remove.value().run(); !r) return r;
        }
        return Database::Outcome::success({});
    });
    if (!written)
        return ApplyOutcome::failure("cannot write the store (" + std::to_string(written.error().code) + ")");
    return ApplyOutcome::success(std::move(refusals));
}

// Only rows marked as deleted at this moment go; a named record without the mark stays.
cloud::SyncedType::Outcome QuondelTapeItemSyncedType::purge(const std::vector<std::string>& recordNames) {
    std::lock_guard guard(mutex_);
    std::string error;
    Database* db = connection(error);
    if (!db) return Outcome::failure(error);
    // One JSON list serves any number of names, and an empty one matches no row. The replace
    // handler swaps invalid UTF-8 for a replacement character, where the default would throw.
    const std::string list =
        nlohmann::json(recordNames).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    auto purged = db->write([&](Database& d) -> Database::Outcome {
        auto statement = d.statement(QuondelTapeItemTable::purgeMarkedByIds);
        if (!statement) return Database::Outcome::failure(statement.error());
        statement.value().bindText(1, list);
        return statement.value().run();
    });
    if (!purged) return Outcome::failure("cannot purge (" + std::to_string(purged.error().code) + ")");
    return Outcome::success({});
}

// Subscribes to the hub directly, so it needs neither the mutex nor an open connection.
foundation::ObservationToken QuondelTapeItemSyncedType::observeLocalChanges(std::function<void()> callback) {
    return hub_->subscribe(std::move(callback));
}
