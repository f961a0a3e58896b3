/*
 * Takes one borrowed prepared statement through binding, stepping and reading, and leaves it reset
 * and without bindings for its next use. Values are bound first, `step` then moves to a row, and
 * the column readers look at that row until the next step or reset. Moving a use hands over the
 * duty to reset, so the moved-from object does nothing when it is destroyed.
 */
#include "platform/database/Statement.hpp"

#include <utility>

#include <sqlite3.h>

namespace database {

Statement::Statement(sqlite3_stmt* statement) : statement_(statement) {}

Statement::~Statement() {
    if (statement_) {
        sqlite3_reset(statement_);
        // Bindings survive `sqlite3_reset`, so they are cleared separately; otherwise the next use
        // of the cached statement would start with these values.
        sqlite3_clear_bindings(statement_);
    }
}

Statement::Statement(Statement&& other) noexcept : statement_(std::exchange(other.statement_, nullptr)) {}

Statement& Statement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    return *this;
}

Statement& Statement::bindText(int index, std::string_view text) {
    // `SQLITE_TRANSIENT` makes SQLite copy the bytes, so `text` may end before the statement is
    // stepped. The length is passed, so no terminating zero is needed.
    sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

Statement& Statement::bindDouble(int index, double value) {
    sqlite3_bind_double(statement_, index, value);
    return *this;
}

Statement& Statement::bindInteger(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

Statement& Statement::bindNull(int index) {
    sqlite3_bind_null(statement_, index);
    return *this;
}

foundation::Result<bool, DatabaseError> Statement::step() {
    using R = foundation::Result<bool, DatabaseError>;
    switch (sqlite3_step(statement_)) {
    case SQLITE_ROW:
        return R::success(true);
    case SQLITE_DONE:
        return R::success(false);
    default:
        // The error is read at once, because the connection keeps only that of its latest call.
        return R::failure(lastError());
    }
}

foundation::Result<foundation::Unit, DatabaseError> Statement::run() {
    using R = foundation::Result<foundation::Unit, DatabaseError>;
    for (;;) {
        auto r = step();
        if (!r) return R::failure(r.error());
        // Rows on the way are dropped; only the end of the statement or an error leaves the loop.
        if (!r.value()) return R::success({});
    }
}

int Statement::columnCount() const {
    return sqlite3_column_count(statement_);
}

// Columns are read through their values: one call into the statement per column. That is safe
// because a connection (and so its statements) is used by one thread at a time.
Statement::ColumnType Statement::columnType(int column) const {
    switch (sqlite3_value_type(sqlite3_column_value(statement_, column))) {
    case SQLITE_INTEGER:
        return ColumnType::integer;
    case SQLITE_FLOAT:
        return ColumnType::real;
    case SQLITE_TEXT:
        return ColumnType::text;
    case SQLITE_BLOB:
        return ColumnType::blob;
    default:
        return ColumnType::null;
    }
}

std::optional<std::string_view> Statement::text(int column) const {
    sqlite3_value* value = sqlite3_column_value(statement_, column);
    if (sqlite3_value_type(value) != SQLITE_TEXT) return std::nullopt;
    // The order matters: the length is asked for after the text, so it counts the bytes of the
    // UTF-8 form.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const int length = sqlite3_value_bytes(value);
    if (!bytes) return std::string_view();
    return std::string_view(bytes, static_cast<std::size_t>(length));
}

std::optional<double> Statement::real(int column) const {
    sqlite3_value* value = sqlite3_column_value(statement_, column);
    const int type = sqlite3_value_type(value);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_value_double(value);
}

std::optional<std::int64_t> Statement::integer(int column) const {
    sqlite3_value* value = sqlite3_column_value(statement_, column);
    if (sqlite3_value_type(value) != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_value_int64(value);
}

DatabaseError Statement::lastError() const {
    sqlite3* db = sqlite3_db_handle(statement_);
    // The extended code keeps the primary one in its low byte: a uniqueness failure is 2067, and
    // 2067 & 0xff is 19, which `isConstraintViolation` looks for.
    return DatabaseError{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
}

} // namespace database
