/*
 * Holds the SQL of the saved conversions' table and turns records into rows and back. One column
 * list gives the order for the statements, the binding and the reading, so the three must change
 * together. Reading is written once as templates over the row type, which makes a statement's row
 * and the values from `eachRow` decode alike. Soft deletes only set a mark on a row, which the
 * live queries then pass over; the delete statements take rows out of the table.
 */
#include "app/bookmarks/QuondelTapeItemTable.hpp"

#include "platform/foundation/UUID.hpp"

using database::Database;
using foundation::Date;

// A macro, so that the compiler can join it with the string literals around it. Parameters count
// from 1 and columns from 0: inputValue is fifth here, so it is bound as 5 and read as 4.
#define QUONDEL_COLUMNS                                                                                      \
    "uuid, title, inputCurrency, outputCurrency, inputValue, conversionRate, created_date, modified_date, "  \
    "created_device, created_location_lat, created_location_long, currencyRounding, isPrivate, isDeleted"

namespace {

// Only version 0 is handled, by building the whole layout at once; any other version fails without
// touching the tables. The two dates have no default, so every insert must supply them.
Database::Outcome migrate(Database& db, int fromVersion) {
    if (fromVersion == 0) {
        return db.execute(R"sql(
            CREATE TABLE QuondelTapeItem(
                uuid TEXT PRIMARY KEY NOT NULL,
                title TEXT NOT NULL DEFAULT '',
                inputCurrency TEXT NOT NULL DEFAULT '',
                outputCurrency TEXT NOT NULL DEFAULT '',
                inputValue REAL NOT NULL DEFAULT 0,
                conversionRate REAL NOT NULL DEFAULT 0,
                created_date REAL NOT NULL,
                modified_date REAL NOT NULL,
                created_device TEXT NOT NULL DEFAULT '',
                created_location_lat REAL NOT NULL DEFAULT 0,
                created_location_long REAL NOT NULL DEFAULT 0,
                currencyRounding INTEGER NOT NULL DEFAULT 0,
                isPrivate INTEGER NOT NULL DEFAULT 0,
                isDeleted INTEGER NOT NULL DEFAULT 0);
            CREATE INDEX QuondelTapeItem_live_newest ON QuondelTapeItem(isDeleted, created_date DESC);
        )sql");
    }
    return Database::Outcome::failure({1, "unknown schema version " + std::to_string(fromVersion)});
}

// Rows come as a statement's current row or as the values `Database::eachRow` hands out; both
// read columns by the same names.

// The text of a column, empty when it holds another kind. The strings are new and empty, so
// appending skips assign's checks for overlapping text.
template <typename Row> void readText(const Row& row, int column, std::string& into) {
    if (auto text = row.text(column)) into.append(*text);
}

// The column is declared NOT NULL, so a uuid is made only for a row that does not answer with
// text, and such a row gets another one at each read.
template <typename Row> std::string uuidOf(const Row& row) {
    const auto uuid = row.text(0);
    return uuid ? std::string(*uuid) : foundation::makeUUID();
}

template <typename Row> double realOr(const Row& row, int column) {
    return row.real(column).value_or(0.0);
}

// Only 1 counts as set; 0, other integers and other kinds read as false. The queries that test IS
// NOT 1 draw the line in the same place.
template <typename Row> bool flag(const Row& row, int column) {
    return row.integer(column).value_or(0) == 1;
}

// A date that cannot be read becomes the present moment, since 0 would stand for the reference
// date itself.
template <typename Row> Date dateOr(const Row& row, int column) {
    if (auto seconds = row.real(column)) return Date{*seconds};
    return Date::now();
}

} // namespace

// Built once, at the first call, and shared by all callers. Its version, 1, is the layout that
// migrate creates from 0.
const Database::Schema& QuondelTapeItemTable::schema() {
    static const Database::Schema schema{1, migrate};
    return schema;
}

// The scan of live records reads the table in its own order rather than through the date index,
// which would visit the rows out of order and then sort them.
// Both hand their rows through `Database::eachRow`.
const std::string_view QuondelTapeItemTable::selectLive =
    "SELECT each_row(" QUONDEL_COLUMNS
    ") FROM QuondelTapeItem NOT INDEXED WHERE isDeleted IS NOT 1 ORDER BY rowid";
// The text primary key leaves the table its separate rowid, so walking it backwards gives the last
// inserted first without a sort.
const std::string_view QuondelTapeItemTable::selectLiveLastFirst =
    "SELECT each_row(" QUONDEL_COLUMNS
    ") FROM QuondelTapeItem NOT INDEXED WHERE isDeleted IS NOT 1 ORDER BY rowid DESC";
// Answered from the index alone, however many records there are.
const std::string_view QuondelTapeItemTable::selectNewest =
    "SELECT " QUONDEL_COLUMNS
    " FROM QuondelTapeItem WHERE isDeleted = 0 ORDER BY created_date DESC, rowid LIMIT 1";
// A single list parameter keeps the statement the same for any number of uuids. Rows come in table
// order, not in the list's; a uuid listed twice gives one row, and an unknown one gives none.
// Marked rows are returned too.
const std::string_view QuondelTapeItemTable::selectByIds =
    "SELECT " QUONDEL_COLUMNS
    " FROM QuondelTapeItem WHERE uuid IN (SELECT value FROM json_each(?1)) ORDER BY rowid";
// Finds marked rows as well. The primary key allows one row at most.
const std::string_view QuondelTapeItemTable::selectById =
    "SELECT " QUONDEL_COLUMNS " FROM QuondelTapeItem WHERE uuid = ?1";

const std::string_view QuondelTapeItemTable::selectAll =
    "SELECT " QUONDEL_COLUMNS " FROM QuondelTapeItem ORDER BY rowid";

const std::string_view QuondelTapeItemTable::insert =
    "INSERT INTO QuondelTapeItem(" QUONDEL_COLUMNS
    ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
    "?13, ?14)";
// An upsert rather than a replace, so the row keeps its place in the table's order.
const std::string_view QuondelTapeItemTable::upsert =
    "INSERT INTO QuondelTapeItem(" QUONDEL_COLUMNS
    ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
    "?13, ?14) ON CONFLICT(uuid) DO UPDATE SET title = excluded.title, inputCurrency = "
    "excluded.inputCurrency, "
    "outputCurrency = excluded.outputCurrency, inputValue = excluded.inputValue, conversionRate = "
    "excluded.conversionRate, created_date = excluded.created_date, modified_date = excluded.modified_date, "
    "created_device = excluded.created_device, created_location_lat = excluded.created_location_lat, "
    "created_location_long = excluded.created_location_long, currencyRounding = excluded.currencyRounding, "
    "isPrivate = excluded.isPrivate, isDeleted = excluded.isDeleted";

// Rows that already carry the mark are left out, so they do not count as changed.
const std::string_view QuondelTapeItemTable::softDeleteByIds =
    "UPDATE QuondelTapeItem SET isDeleted = 1 WHERE isDeleted IS NOT 1 AND uuid IN (SELECT value FROM "
    "json_each(?1))";
// Rows with isPrivate at 1 stay live.
const std::string_view QuondelTapeItemTable::softDeleteNonPrivate =
    "UPDATE QuondelTapeItem SET isDeleted = 1 WHERE isDeleted IS NOT 1 AND isPrivate IS NOT 1";
const std::string_view QuondelTapeItemTable::softDeleteAll =
    "UPDATE QuondelTapeItem SET isDeleted = 1 WHERE isDeleted IS NOT 1";
// Takes out live and marked rows alike and leaves no marks behind, unlike softDeleteAll.
const std::string_view QuondelTapeItemTable::deleteAll = "DELETE FROM QuondelTapeItem";
const std::string_view QuondelTapeItemTable::deleteById = "DELETE FROM QuondelTapeItem WHERE uuid = ?1";
// The mark is tested in the delete itself, so a record whose mark an upsert has cleared meanwhile
// survives.
const std::string_view QuondelTapeItemTable::purgeMarkedByIds =
    "DELETE FROM QuondelTapeItem WHERE isDeleted = 1 AND uuid IN (SELECT value FROM json_each(?1))";

// Serves both insert and upsert, which number their parameters alike. Every parameter is set each
// time, so nothing from an earlier record can linger in a statement used again. Dates go in as
// bare seconds, the form dateOr reads back.
void QuondelTapeItemTable::bind(database::Statement& statement, const QuondelTapeItem& item) {
    statement.bindText(1, item.uuid)
        .bindText(2, item.title)
        .bindText(3, item.inputCurrency)
        .bindText(4, item.outputCurrency)
        .bindDouble(5, item.inputValue)
        .bindDouble(6, item.conversionRate)
        .bindDouble(7, item.created_date.timeIntervalSinceReferenceDate)
        .bindDouble(8, item.modified_date.timeIntervalSinceReferenceDate)
        .bindText(9, item.created_device)
        .bindDouble(10, item.created_location_lat)
        .bindDouble(11, item.created_location_long)
        .bindBool(12, item.currencyRounding)
        .bindBool(13, item.isPrivate)
        .bindBool(14, item.isDeleted);
}

namespace {

// Every property but the uuid and the dates, which make the record.
template <typename Row> void readRest(const Row& row, QuondelTapeItem& item) {
    // Columns 0, 6 and 7 are missing here because the constructor has already taken them. The item
    // must be newly made: readText appends, so text already present would be kept in front.
    readText(row, 1, item.title);
    readText(row, 2, item.inputCurrency);
    readText(row, 3, item.outputCurrency);
    item.inputValue = realOr(row, 4);
    item.conversionRate = realOr(row, 5);
    readText(row, 8, item.created_device);
    item.created_location_lat = realOr(row, 9);
    item.created_location_long = realOr(row, 10);
    item.currencyRounding = flag(row, 11);
    item.isPrivate = flag(row, 12);
    item.isDeleted = flag(row, 13);
}

// Builds the record inside the vector, which spares a copy. The reference returned holds only
// until the vector next grows.
template <typename Row>
QuondelTapeItem& append(std::vector<QuondelTapeItem>& items, const Row& row, Date created) {
    QuondelTapeItem& item = items.emplace_back(uuidOf(row), created, dateOr(row, 7));
    readRest(row, item);
    return item;
}

} // namespace

// The record owns copies of its texts, so it stays valid after the statement is reset or stepped
// on.
QuondelTapeItem QuondelTapeItemTable::read(const database::Statement& row) {
    QuondelTapeItem item(uuidOf(row), dateOr(row, 6), dateOr(row, 7));
    readRest(row, item);
    return item;
}

QuondelTapeItem& QuondelTapeItemTable::appendTo(std::vector<QuondelTapeItem>& items,
                                                const database::Statement& row) {
    return append(items, row, dateOr(row, 6));
}

QuondelTapeItem& QuondelTapeItemTable::appendTo(std::vector<QuondelTapeItem>& items,
                                                const database::RowValues& row) {
    return append(items, row, dateOr(row, 6));
}

// Spares a second read of column 6 when the caller has looked at the date first; `created` must
// come from this same row.
QuondelTapeItem& QuondelTapeItemTable::appendTo(std::vector<QuondelTapeItem>& items,
                                                const database::RowValues& row, Date created) {
    return append(items, row, created);
}

// Falls back to the present moment just as the readers do. Handing the result to appendTo
// therefore gives the record the very date the caller saw, even for a row without one.
Date QuondelTapeItemTable::createdDate(const database::RowValues& row) {
    return dateOr(row, 6);
}
