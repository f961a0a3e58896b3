#include "platform/database/ChangeHub.hpp"

#include <algorithm>
#include <map>
#include <string>

#include "platform/foundation/RunLoop.hpp"

namespace database {
namespace fs = std::filesystem;

std::shared_ptr<ChangeHub> ChangeHub::forFile(const fs::path& file) {
    struct Registry {
        std::mutex mutex;
        std::map<std::string, std::weak_ptr<ChangeHub>> hubs;
    };
    static auto* registry = new Registry; // never destroyed: connections may close at exit
    std::error_code ec;
    fs::path key = fs::weakly_canonical(fs::absolute(file, ec), ec);
    if (ec) key = file;
    std::lock_guard guard(registry->mutex);
    std::erase_if(registry->hubs, [](const auto& entry) { return entry.second.expired(); });
    auto& slot = registry->hubs[key.string()];
    auto hub = slot.lock();
    if (!hub) {
        hub = std::make_shared<ChangeHub>();
        slot = hub;
    }
    return hub;
}

foundation::ObservationToken ChangeHub::subscribe(std::function<void()> callback) {
    return subscribers_.add(std::move(callback));
}

void ChangeHub::committed() {
    // The list is shared with the task, so a delivery still reaches whoever subscribes at that
    // time even when the last connection has closed meanwhile.
    foundation::RunLoop::main().post([subscribers = subscribers_] { subscribers.notify(); });
}

void ChangeHub::ownCommit(std::uint32_t counter) {
    // Enough for the commits of the process between two looks of a connection.
    constexpr std::size_t kKept = 4096;
    std::lock_guard guard(mutex_);
    ownCounters_.push_back(counter);
    if (ownCounters_.size() > kKept) ownCounters_.pop_front();
}

bool ChangeHub::isOwnCommit(std::uint32_t counter) const {
    std::lock_guard guard(mutex_);
    return std::find(ownCounters_.rbegin(), ownCounters_.rend(), counter) != ownCounters_.rend();
}

} // namespace database
