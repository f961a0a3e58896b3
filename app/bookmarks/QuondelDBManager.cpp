/*
 * Reads and writes saved conversions in one database file and tells the app when they change.
 * Writes pass through `write`, which reports failures; commits come back through the database's
 * change hub, and those of other processes through a repeating look at the file. Both paths meet
 * in `recordsChanged`, which posts the notification and informs the search indexer. A manager may
 * have no database, in which case reads give nothing and writes fail. A throw-away store owns its
 * folder and deletes it when destroyed.
 */
#include "app/bookmarks/QuondelDBManager.hpp"

#include <cstdlib>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/bookmarks/BookmarkDayFormatter.hpp"
#include "app/bookmarks/QuondelDemoItems.hpp"
#include "app/bookmarks/QuondelNewestFirst.hpp"
#include "app/bookmarks/QuondelTapeItemTable.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/ui/Application.hpp"

namespace fs = std::filesystem;
using database::Database;
using database::DatabaseError;
using Table = QuondelTapeItemTable;

namespace {

// A list of uuids as one JSON text, bound as one parameter.
std::string jsonList(const std::vector<std::string>& uuids) {
    // Two ids a and b become ["a","b"], so one SQL text serves a list of any length. Bytes that
    // aren't valid UTF-8 are replaced, where the default handler would throw.
    return nlohmann::json(uuids).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void postChange() {
    foundation::NotificationCenter::defaultCenter().post(QuondelDBManager::changeNotification);
}

} // namespace

QuondelDBManager& QuondelDBManager::shared() {
    return foundation::Shared<QuondelDBManager>::ref();
}

std::shared_ptr<QuondelDBManager> QuondelDBManager::makeShared() {
    auto opened = open(defaultFile());
    if (opened) {
        auto store = std::move(opened).value();
        // Started here and not in `open`, so only the shared store looks for other processes'
        // commits unless a caller asks for it.
        store->watchOtherProcesses();
        return store;
    }
    // The user's file is left as it is; the app runs on without saved conversions.
    foundation::console::print("QuondelDBManager: cannot open " + defaultFile().string() + ": " +
                               opened.error().message);
    // Built without `start`, because `startObserving` needs a database. The null database is what
    // later calls test for.
    return std::shared_ptr<QuondelDBManager>(new QuondelDBManager(defaultFile(), nullptr, Kind::user));
}

fs::path QuondelDBManager::defaultFile() {
    return foundation::paths::appGroupContainer() / "Library" / "Application Support" / "default.sqlite";
}

QuondelDBManager::Opened QuondelDBManager::open(const fs::path& file) {
    return start(file, Kind::user);
}

QuondelDBManager::Opened QuondelDBManager::openThrowAway() {
    std::error_code ec;
    // `mkdtemp` writes the final name over the six X characters in place, so `pattern` afterwards
    // holds the real folder. It isn't called when the temporary directory couldn't be found.
    std::string pattern = (fs::temp_directory_path(ec) / "varnel-demo-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data()))
        return Opened::failure(
            {DatabaseError::cannotOpen, "cannot create a temporary folder for the demonstration store"});
    auto opened = start(fs::path(pattern) / "default.sqlite", Kind::throwAway);
    // No manager exists after a failed start, so no destructor would remove the folder.
    if (!opened) fs::remove_all(pattern, ec);
    return opened;
}

QuondelDBManager::Opened QuondelDBManager::start(fs::path file, Kind kind) {
    auto database = Database::open(file, Table::schema());
    if (!database) return Opened::failure(database.error());
    // The shared pointer must own the object before `startObserving` runs: `weak_from_this` gives
    // an empty pointer inside a constructor, and the callbacks would then never fire.
    std::shared_ptr<QuondelDBManager> manager(new QuondelDBManager(std::move(file), database.value(), kind));
    manager->startObserving();
    return Opened::success(std::move(manager));
}

QuondelDBManager::QuondelDBManager(fs::path file, std::shared_ptr<Database> database, Kind kind)
    : file_(std::move(file)), database_(std::move(database)), kind_(kind) {}

// The order matters: the timer and the subscription stop first, then the database is let go, and
// only then is a throw-away folder deleted from under it. The whole parent folder goes, so that
// kind must only be used for a file in a folder of its own.
QuondelDBManager::~QuondelDBManager() {
    if (otherProcessesTimer_) foundation::RunLoop::main().cancel(*otherProcessesTimer_);
    bag_.cancel();
    database_.reset();
    if (kind_ == Kind::throwAway) {
        std::error_code ec;
        fs::remove_all(file_.parent_path(), ec);
    }
}

void QuondelDBManager::startObserving() {
    // Once for the contents at the start, then once per commit to the file.
    std::weak_ptr<QuondelDBManager> weak = weak_from_this();
    // Posted for a later turn of the main run loop, so whoever opened the store can still
    // subscribe before the first notification. It is dropped if the store is gone by then.
    foundation::RunLoop::main().post([weak] {
        if (weak.lock()) postChange();
    });
    bag_ = database_->changeHub()->subscribe([weak] {
        if (auto store = weak.lock()) store->recordsChanged();
    });
    // Where the file stands now, for the looks for other processes' commits.
    (void)database_->committedElsewhere();
}

void QuondelDBManager::watchOtherProcesses(double interval) {
    // A second call keeps the first timer and its interval, and a store without a database never
    // gets one.
    if (!database_ || otherProcessesTimer_) return;
    std::weak_ptr<QuondelDBManager> weak = weak_from_this();
    otherProcessesTimer_ = foundation::RunLoop::main().scheduleRepeating(interval, [weak] {
        auto store = weak.lock();
        // In the background or behind another window the looks wait; the first one after
        // becoming active finds everything committed meanwhile.
        if (store && ui::Application::shared().applicationState() == ui::ApplicationState::active)
            store->lookForOtherProcessesCommits();
    });
}

void QuondelDBManager::lookForOtherProcessesCommits() {
    if (database_ && database_->committedElsewhere()) recordsChanged();
}

// The indexer exists only after `indexSpotlight` has been called; until then a change is just the
// notification.
void QuondelDBManager::recordsChanged() {
    postChange();
    if (searchIndexer_) searchIndexer_->recordsChanged();
}

namespace {

// Runs a query of records, handing each row to `each`; an error ends the rows with a console line.
template <typename Each>
void eachRow(Database* database, std::string_view sql, const std::string* parameter, Each&& each) {
    // Leaves the callers' lists empty when the store never opened.
    if (!database) return;
    auto query = database->statement(sql);
    if (!query) {
        foundation::console::print("QuondelDBManager: cannot read the records: " + query.error().message);
        return;
    }
    auto& q = query.value();
    if (parameter) q.bindText(1, *parameter);
    // A step has three outcomes: an error, the end of the rows, or a row to hand on. Rows read
    // before an error have already reached `each`, so a caller can end up with part of the
    // records.
    for (auto row = q.step();; row = q.step()) {
        if (!row) {
            foundation::console::print("QuondelDBManager: cannot read the records: " + row.error().message);
            return;
        }
        if (!row.value()) return;
        each(q);
    }
}

// Runs a scan of records through `Database::eachRow`; an error ends the rows with a console line.
template <typename Each> void scanRows(Database* database, std::string_view sql, Each&& each) {
    if (!database) return;
    if (auto outcome = database->eachRow(sql, nullptr, std::forward<Each>(each)); !outcome)
        foundation::console::print("QuondelDBManager: cannot read the records: " + outcome.error().message);
}

} // namespace

std::vector<QuondelTapeItem> QuondelDBManager::select(std::string_view sql,
                                                      const std::string* parameter) const {
    std::vector<QuondelTapeItem> items;
    eachRow(database_.get(), sql, parameter,
            [&items](const database::Statement& row) { Table::appendTo(items, row); });
    return items;
}

std::vector<QuondelTapeItem> QuondelDBManager::fetchAllItems() const {
    std::vector<QuondelTapeItem> items;
    scanRows(database_.get(), Table::selectLive,
             [&items](const database::RowValues& row) { Table::appendTo(items, row); });
    return items;
}

// Groups the live records by day in a single pass. The scan runs from the last inserted record
// back, and each day's list is put in its final order at the end.
std::map<std::string, std::vector<QuondelTapeItem>> QuondelDBManager::itemsByDay() const {
    const BookmarkDayFormatter& formatter = BookmarkDayFormatter::shared();
    std::map<std::string, std::vector<QuondelTapeItem>> days;
    // Records come mostly in date order, so most of them fall in the span of the day before
    // (no call to the formatter) and join its list; read the last inserted first, a day's records
    // need no reordering.
    BookmarkDayFormatter::Day last{nullptr, 0, 0};
    // Points into `days`; a map doesn't move its values when others are inserted, so the pointer
    // stays good as days are added. It is null until the first row, which must therefore fall
    // outside the empty starting span.
    std::vector<QuondelTapeItem>* lastDay = nullptr;
    scanRows(database_.get(), Table::selectLiveLastFirst, [&](const database::RowValues& row) {
        const foundation::Date created = Table::createdDate(row);
        // The span is in milliseconds, the date in seconds: 1.5 seconds is compared as 1500.
        if (!last.holds(created.timeIntervalSince1970() * 1000.0)) {
            const std::string* previousKey = last.key;
            last = formatter.day(created);
            // Keys are compared by address. When a new span has the same key as the last one, the
            // current list goes on being used.
            if (last.key != previousKey) {
                auto& day = days[*last.key];
                // Days hold similar numbers of records: room for as many as the day before saves
                // moving them as the list grows.
                if (day.empty() && lastDay) day.reserve(lastDay->size());
                // If the scan meets day A with 40 records and then day B, B's list starts with
                // room for 40. A stray record of A after that finds A's list filled, reserves
                // nothing and is added to it.
                lastDay = &day;
            }
        }
        Table::appendTo(*lastDay, row, created);
    });
    // A record dated out of insertion order is only appended during the scan, so its place within
    // the day is settled here.
    for (auto& [key, items] : days)
        sortNewestFirstFromLastInserted(items);
    return days;
}

std::vector<QuondelTapeItem> QuondelDBManager::fetchItems(const std::vector<std::string>& uuids) const {
    // An empty request is answered without touching the database.
    if (uuids.empty()) return {};
    const std::string list = jsonList(uuids);
    return select(Table::selectByIds, &list);
}

// No value can mean an empty store, one that isn't open or a failed read; only the console tells
// them apart.
std::optional<QuondelTapeItem> QuondelDBManager::latestItem() const {
    auto items = select(Table::selectNewest, nullptr);
    if (items.empty()) return std::nullopt;
    return std::move(items.front());
}

// `what` begins the console line, so each caller words its own failure. The outcome is still
// returned, and callers needn't print it again.
QuondelDBManager::Outcome QuondelDBManager::write(const char* what,
                                                  const std::function<Outcome(Database&)>& body) {
    Outcome outcome =
        database_
            ? database_->write(body)
            : Outcome::failure({DatabaseError::cannotOpen, "the store of saved conversions is not open"});
    if (!outcome)
        foundation::console::print(std::string("QuondelDBManager: ") + what + ": " + outcome.error().message);
    return outcome;
}

// Takes the open `Database` so that it runs inside a caller's write, next to that caller's reads.
// With `replace` it uses the upsert statement, otherwise the plain insert.
QuondelDBManager::Outcome QuondelDBManager::save(Database& db, const QuondelTapeItem& item, bool replace) {
    auto statement = db.statement(replace ? Table::upsert : Table::insert);
    if (!statement) return Outcome::failure(statement.error());
    Table::bind(statement.value(), item);
    return statement.value().run();
}

QuondelDBManager::Outcome QuondelDBManager::add(const QuondelTapeItem& item) {
    return write("cannot add a record", [&](Database& db) { return save(db, item, false); });
}

foundation::Result<std::size_t, database::DatabaseError>
QuondelDBManager::addNewItems(const std::vector<QuondelTapeItem>& items) {
    std::size_t added = 0;
    auto outcome = write("cannot add records", [&](Database& db) -> Outcome {
        // Counts from zero whenever the body runs, so the number belongs to that run alone.
        added = 0;
        for (const auto& item : items) {
            auto query = db.statement(Table::selectById);
            if (!query) return Outcome::failure(query.error());
            query.value().bindText(1, item.uuid);
            auto row = query.value().step();
            if (!row) return Outcome::failure(row.error());
            // A uuid already in the table is left as stored and not counted. As each row is saved
            // before the next is looked up, a uuid given twice is added once: a, b, a into an
            // empty store gives 2.
            if (row.value()) continue;
            // The first failure ends the body and makes the whole call fail, so the caller gets an
            // error and no partial count.
            if (auto saved = save(db, item, false); !saved) return saved;
            ++added;
        }
        return Outcome::success({});
    });
    if (!outcome) return foundation::Result<std::size_t, database::DatabaseError>::failure(outcome.error());
    return foundation::Result<std::size_t, database::DatabaseError>::success(added);
}

QuondelDBManager::Outcome QuondelDBManager::addOrUpdate(const QuondelTapeItem& item) {
    return write("cannot store a record", [&](Database& db) { return save(db, item, true); });
}

QuondelDBManager::Outcome
QuondelDBManager::updateItem(const std::string& uuid, std::optional<std::string> title,
                             std::optional<std::string> inputCurrency,
                             std::optional<std::string> outputCurrency, std::optional<double> inputValue,
                             std::optional<bool> isPrivate, std::optional<bool> isDeleted) {
    // The record is read inside the write, so a commit of another connection in between is not
    // overwritten with older values.
    return write("cannot update a record", [&](Database& db) -> Outcome {
        // Filled in an inner block, so the reading statement is let go before `save` prepares the
        // writing one.
        std::optional<QuondelTapeItem> stored;
        {
            auto query = db.statement(Table::selectById);
            if (!query) return Outcome::failure(query.error());
            query.value().bindText(1, uuid);
            auto row = query.value().step();
            if (!row) return Outcome::failure(row.error());
            if (row.value()) stored = Table::read(query.value());
        }
        // An unknown uuid counts as success with nothing written; callers can't tell it from an
        // update.
        if (!stored) return Outcome::success({});
        // The uuid and creation date stay, and the third date is the present. The upsert writes a
        // whole record, so every other field must be set below: one left out would fall back to
        // the new item's default.
        QuondelTapeItem item(stored->uuid, stored->created_date, foundation::Date::now());
        item.title = title ? std::move(*title) : stored->title;
        item.inputCurrency = inputCurrency ? std::move(*inputCurrency) : stored->inputCurrency;
        item.outputCurrency = outputCurrency ? std::move(*outputCurrency) : stored->outputCurrency;
        // Tests for presence, not for truth: a given 0 or false is stored, and only an absent
        // value keeps the old one. Passing just `isDeleted` as true marks the record and leaves
        // its amounts alone.
        item.inputValue = inputValue.value_or(stored->inputValue);
        item.isPrivate = isPrivate.value_or(stored->isPrivate);
        item.isDeleted = isDeleted.value_or(stored->isDeleted);
        item.conversionRate = stored->conversionRate;
        item.currencyRounding = stored->currencyRounding;
        item.created_device = stored->created_device;
        item.created_location_lat = stored->created_location_lat;
        item.created_location_long = stored->created_location_long;
        return save(db, item, true);
    });
}

// Carries the statements that need at most one text parameter; a null `parameter` binds nothing.
QuondelDBManager::Outcome QuondelDBManager::writeStatement(const char* what, std::string_view sql,
                                                           const std::string* parameter) {
    return write(what, [&](Database& db) -> Outcome {
        auto statement = db.statement(sql);
        if (!statement) return Outcome::failure(statement.error());
        if (parameter) statement.value().bindText(1, *parameter);
        return statement.value().run();
    });
}

QuondelDBManager::Outcome QuondelDBManager::softDeleteItems(const std::vector<std::string>& uuids) {
    // Without ids there is no write, and so no commit or change notification.
    if (uuids.empty()) return Outcome::success({});
    const std::string list = jsonList(uuids);
    return writeStatement("cannot remove records", Table::softDeleteByIds, &list);
}

QuondelDBManager::Outcome QuondelDBManager::softDeleteNonPrivateItems() {
    return writeStatement("cannot remove records", Table::softDeleteNonPrivate, nullptr);
}

QuondelDBManager::Outcome QuondelDBManager::softDeleteAll() {
    return writeStatement("cannot remove records", Table::softDeleteAll, nullptr);
}

void QuondelDBManager::indexSpotlight() {
    // Made on first use and kept, so later changes reach the same indexer. It fetches records
    // through the callback, and the rebuild runs on every call.
    if (!searchIndexer_)
        searchIndexer_ = std::make_shared<QuondelSearchIndexer>([this] { return fetchAllItems(); });
    searchIndexer_->rebuild();
}

QuondelDBManager::Outcome QuondelDBManager::seedDemoItems() {
    // Checked before anything is cleared, because the next step deletes every row, not just marks
    // it deleted.
    if (kind_ != Kind::throwAway) {
        Outcome refused = Outcome::failure(
            {DatabaseError::misuse,
             "the demonstration set replaces every record and is only written to a throw-away store"});
        foundation::console::print(std::string("QuondelDBManager: ") + refused.error().message);
        return refused;
    }
    if (auto cleared = writeStatement("cannot clear the records", Table::deleteAll, nullptr); !cleared)
        return cleared;
    // A locale without a currency falls back to USD as the local one.
    const auto local = foundation::Locale::current().currencyCode().value_or("USD");
    // Each item is a write of its own. The first failure stops the loop and is returned, and the
    // items added before it stay.
    for (const auto& item : makeDemoTapeItems(local, BookmarkDayFormatter::shared().timeZoneIdentifier()))
        if (auto added = add(item); !added) return added;
    return Outcome::success({});
}
