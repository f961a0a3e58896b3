#pragma once
// Why a database operation failed: SQLite's extended result code and its message.
#include <string>

namespace database {

struct DatabaseError {
    // SQLite's primary result codes that callers without SQLite's header name.
    static constexpr int constraint = 19; // SQLITE_CONSTRAINT
    static constexpr int cannotOpen = 14; // SQLITE_CANTOPEN
    static constexpr int misuse = 21;     // SQLITE_MISUSE

    int code = 0; // SQLite extended result code (SQLITE_CONSTRAINT_PRIMARYKEY...)
    std::string message;

    // A uniqueness or other constraint refused the write.
    bool isConstraintViolation() const { return (code & 0xff) == constraint; }
    bool operator==(const DatabaseError&) const = default;
};

} // namespace database
