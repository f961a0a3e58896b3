#pragma once
// Announces the commits made to one database file through any connection of this process (the
// app's own, a synchronisation engine's on its thread), each one delivered once to every
// subscriber in a later turn of the main run loop, never inside the write that caused it.
#include <filesystem>
#include <functional>
#include <memory>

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

  private:
    foundation::ObserverList<> subscribers_;
};

} // namespace database
