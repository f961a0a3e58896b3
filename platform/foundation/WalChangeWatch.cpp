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

bool WalChangeWatch::changedSinceLastLook() {
    std::array<std::uint32_t, kHeaderWords> now{};
    // Other processes write these words at any time: read each once, untorn.
    for (std::size_t i = 0; i < kHeaderWords; ++i)
        now[i] = __atomic_load_n(const_cast<const std::uint32_t*>(header_ + i), __ATOMIC_ACQUIRE);
    const bool changed = !looked_ || now != seen_;
    seen_ = now;
    looked_ = true;
    return changed;
}

} // namespace foundation
