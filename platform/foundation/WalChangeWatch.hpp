#pragma once
// Tells, without a query, whether any connection (of this process or another) committed to a
// WAL-mode SQLite database since the last look. Every commit rewrites the wal-index header at the
// start of the shared-memory index (SQLite's documented WAL-index format), so the watch reads that
// header where the connection itself has it mapped (the VFS's xShmMap) and compares it with the
// copy it saw last. A header caught in the middle of a commit merely differs, which counts as a
// change. No file is opened: closing a descriptor of the index would drop the process's locks on it.
#include <array>
#include <cstddef>
#include <cstdint>

struct sqlite3;

namespace foundation {

class WalChangeWatch {
  public:
    // `database` must be open in WAL mode and have read once (so its index is mapped); the watch
    // must end before the connection closes.
    explicit WalChangeWatch(sqlite3* database);

    // False when the index could not be reached (the caller then queries at every read).
    bool isValid() const { return header_ != nullptr; }
    // True when the header differs from the one seen at the last call, and at the first call.
    // Not thread-safe: callers serialise their looks with the connection's other uses.
    bool changedSinceLastLook();
    // The look of a connection whose commit wrote to the log, made while it held the write lock
    // since its last look: a header moved by exactly one transaction (its own) counts as
    // unchanged, one moved further (a commit of another connection after it) as changed.
    bool changedBeyondOwnCommit();
    // The header's transaction counter now: every commit of any connection moves it on by one.
    std::uint32_t transactionCounter() const;

  private:
    // The first copy of the header: 48 bytes.
    static constexpr std::size_t kHeaderWords = 12;
    // The header's transaction counter, incremented by every commit.
    static constexpr std::size_t kChangeCounterWord = 2;
    std::array<std::uint32_t, kHeaderWords> read() const;
    const volatile std::uint32_t* header_ = nullptr;
    std::array<std::uint32_t, kHeaderWords> seen_{};
    bool looked_ = false;
};

} // namespace foundation
