#pragma once
// One use of a prepared statement: values are bound by position, rows are read column by column.
// The statement is reset and its bindings cleared when the use ends, so an unfinished query never
// keeps a read snapshot open. A use must end before its connection closes.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/database/DatabaseError.hpp"
#include "platform/foundation/Result.hpp"

struct sqlite3_stmt;

namespace database {

class Statement {
  public:
    enum class ColumnType { integer, real, text, blob, null };

    // Borrows `statement` (owned by its connection's cache) for one use.
    explicit Statement(sqlite3_stmt* statement);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Makes the statement ready to run again, without bindings (one statement, many rows).
    Statement& reset();

    // Parameters are numbered from 1.
    Statement& bindText(int index, std::string_view text);
    Statement& bindDouble(int index, double value);
    Statement& bindInteger(int index, std::int64_t value);
    Statement& bindBool(int index, bool value) { return bindInteger(index, value ? 1 : 0); }
    Statement& bindNull(int index);

    // True while a row is ready; false when the statement has run to its end.
    foundation::Result<bool, DatabaseError> step();
    // Steps to the end (a write, or a query whose rows do not matter).
    foundation::Result<foundation::Unit, DatabaseError> run();

    // Columns of the current row, numbered from 0. Each reader answers only for its own kind
    // (an integer column counts as real), so a malformed value reads as absent.
    int columnCount() const;
    ColumnType columnType(int column) const;
    std::optional<std::string_view> text(int column) const;
    std::optional<double> real(int column) const;
    std::optional<std::int64_t> integer(int column) const;

  private:
    DatabaseError lastError() const;
    sqlite3_stmt* statement_;
};

} // namespace database
