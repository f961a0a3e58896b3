#pragma once
// The values of one row handed out by `Database::eachRow`: a view into SQLite's own values, valid
// only during the call it is handed to. Readers answer only for their own kind, as `Statement`'s
// column readers do (an integer counts as real), so a malformed value reads as absent.
#include <cstdint>
#include <optional>
#include <string_view>

struct sqlite3_value;

namespace database {

class RowValues {
  public:
    RowValues(sqlite3_value* const* values, int count) : values_(values), count_(count) {}

    int count() const { return count_; }
    // Columns are numbered from 0, as the query lists them; a column past the row reads as absent.
    std::optional<std::string_view> text(int column) const;
    std::optional<double> real(int column) const;
    std::optional<std::int64_t> integer(int column) const;
    bool isNull(int column) const;

  private:
    sqlite3_value* value(int column) const;
    sqlite3_value* const* values_;
    int count_;
};

} // namespace database
