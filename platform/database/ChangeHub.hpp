#pragma once
// Announces the commits made to one database file through any connection of this process (the
// app's own, a synchronisation engine's on its thread), each one delivered once to every
// subscriber in a later turn of the main run loop, never inside the write that caused it. It also
// keeps which of the file's transaction counters (the wal-index's, Database::committedElsewhere)
// this process's commits set, so that a connection can tell commits of other processes apart.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/foundation/Observable.hpp"

namespace database {

class ChangeHub {
  public:
    // The hub of `file`, shared by every connection of the process to it.
    static std::shared_ptr<ChangeHub> forFile(const std::filesystem::path& file);

    // `callback` runs on the main run loop once per commit announced after this call.
    [[nodiscard]] foundation::ObservationToken subscribe(std::function<void()> callback);
    // Thread-safe: called by a connection after a commit that changed rows.
    void committed();
    // Thread-safe: a connection of this process committed, moving the counter to `counter`.
    void ownCommit(std::uint32_t counter);
    bool isOwnCommit(std::uint32_t counter) const;

  private:
    foundation::ObserverList<> subscribers_;
    mutable std::mutex mutex_;
    std::deque<std::uint32_t> ownCounters_; // the latest ones
};

} // namespace database
