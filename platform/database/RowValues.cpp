/*
 * Reads typed values out of the array of SQLite values that makes up one row, without copying.
 * Every reader goes through `value`, which turns a column outside the row into a null pointer, and
 * then checks the stored kind, so SQLite converts nothing but an integer read as real.
 */
#include "platform/database/RowValues.hpp"

#include <sqlite3.h>

namespace database {

sqlite3_value* RowValues::value(int column) const {
    return column >= 0 && column < count_ ? values_[column] : nullptr;
}

std::optional<std::string_view> RowValues::text(int column) const {
    sqlite3_value* value = this->value(column);
    if (!value || sqlite3_value_type(value) != SQLITE_TEXT) return std::nullopt;
    // The text is fetched before its length, so the byte count belongs to the UTF-8 form just
    // returned.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (!bytes) return std::string_view();
    return std::string_view(bytes, static_cast<std::size_t>(sqlite3_value_bytes(value)));
}

std::optional<double> RowValues::real(int column) const {
    sqlite3_value* value = this->value(column);
    if (!value) return std::nullopt;
    const int type = sqlite3_value_type(value);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_value_double(value);
}

std::optional<std::int64_t> RowValues::integer(int column) const {
    sqlite3_value* value = this->value(column);
    if (!value || sqlite3_value_type(value) != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_value_int64(value);
}

bool RowValues::isNull(int column) const {
    sqlite3_value* value = this->value(column);
    // A column past the row counts as null too.
    return !value || sqlite3_value_type(value) == SQLITE_NULL;
}

} // namespace database
