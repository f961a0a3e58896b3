#include "platform/foundation/WalChangeWatch.hpp"

#include <sqlite3.h>

namespace foundation {

namespace {
// The size of a region of the wal-index, as SQLite maps it.
constexpr int kIndexRegionBytes = 32768;
} // namespace

WalChangeWatch::WalChangeWatch(sqlite3* database) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(database, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods || file->pMethods->iVersion < 2 || !file->pMethods->xShmMap)
        return;
    volatile void* region = nullptr;
    // Region 0 is mapped by the connection's first read and stays until it closes.
    if (file->pMethods->xShmMap(file, 0, kIndexRegionBytes, 0, &region) != SQLITE_OK) return;
    header_ = static_cast<const volatile std::uint32_t*>(region);
}

std::array<std::uint32_t, WalChangeWatch::kHeaderWords> WalChangeWatch::read() const {
    std::array<std::uint32_t, kHeaderWords> now{};
    // Other processes write these words at any time: read each once, untorn.
    for (std::size_t i = 0; i < kHeaderWords; ++i)
        now[i] = __atomic_load_n(const_cast<const std::uint32_t*>(header_ + i), __ATOMIC_ACQUIRE);
    return now;
}

bool WalChangeWatch::changedSinceLastLook() {
    const auto now = read();
    const bool changed = !looked_ || now != seen_;
    seen_ = now;
    looked_ = true;
    return changed;
}

bool WalChangeWatch::changedBeyondOwnCommit() {
    const auto now = read();
    // A header caught while another commit writes it has either the old counter, and differs
    // from the finished header at the next look, or the new one, two past the last look.
    const bool changed = !looked_ || now[kChangeCounterWord] != seen_[kChangeCounterWord] + 1;
    seen_ = now;
    looked_ = true;
    return changed;
}

std::uint32_t WalChangeWatch::transactionCounter() const {
    return __atomic_load_n(const_cast<const std::uint32_t*>(header_ + kChangeCounterWord), __ATOMIC_ACQUIRE);
}

} // namespace foundation
