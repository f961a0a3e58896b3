#pragma once
// Hand-off between running instances of one user. Each instance keeps the activity it offers (its
// current one) as a file of its own in a folder only the user can enter (0700, files 0600, written
// atomically); another instance reads the newest offer of an instance that still runs and
// continues it. Offers of ended instances are ignored and removed; anything in the folder that is
// not a well-formed offer of this user is ignored.
//
// Threads: one registry is used from one thread; several registries (in one process or many)
// share a folder safely.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UserActivity.hpp"

namespace connectivity {

class HandoffRegistry {
  public:
    struct Offer {
        ui::UserActivity activity;
        std::string instance;
        std::int64_t publishedNanoseconds = 0;
    };

    // The user's hand-off folder: "handoff" in the user's runtime folder.
    static std::optional<std::filesystem::path> defaultFolder();
    // A registry for one instance; none when the folder cannot be made or is not private.
    static std::unique_ptr<HandoffRegistry> open(const std::filesystem::path& folder);

    ~HandoffRegistry();
    HandoffRegistry(const HandoffRegistry&) = delete;
    HandoffRegistry& operator=(const HandoffRegistry&) = delete;

    const std::string& instance() const { return instance_; }
    const std::filesystem::path& folder() const { return folder_; }
    // Offers the activity in place of this instance's previous one.
    bool publish(const ui::UserActivity& activity);
    // Takes this instance's offer back.
    void withdraw();
    // The newest offer of another instance that still runs.
    std::optional<Offer> latestOffer() const;

  private:
    HandoffRegistry(std::filesystem::path folder, std::string instance);
    std::filesystem::path file() const;

    std::filesystem::path folder_;
    std::string instance_;
};

} // namespace connectivity
