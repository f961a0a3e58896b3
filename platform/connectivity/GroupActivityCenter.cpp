/*
 * Logs each activation and passes sessions to a single replaceable handler, called later from the
 * main run loop and never under the mutex.
 */
#include "platform/connectivity/GroupActivityCenter.hpp"

#include "platform/connectivity/GroupSessionHub.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace connectivity {

void GroupActivityCenter::setSessionHandler(SessionHandler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void GroupActivityCenter::offer(std::shared_ptr<GroupSession> session) {
    SessionHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    // A session offered while no handler is set is dropped, not kept for a later one. A queued
    // session keeps the handler copied here, even if another is set before it runs.
    if (!handler) return;
    foundation::RunLoop::main().post([handler, session = std::move(session)] { handler(session); });
}

GroupActivityCenter::Outcome GroupActivityCenter::activate(const std::string& activityIdentifier,
                                                           const GroupActivityMetadata&) {
    {
        // The lock must end before `offer`, which takes the same non-recursive mutex.
        std::lock_guard lock(mutex_);
        activations_.push_back(activityIdentifier);
    }
    offer(GroupSessionHub::make()->makeSession());
    return Outcome::success({});
}

std::vector<std::string> GroupActivityCenter::activations() const {
    std::lock_guard lock(mutex_);
    return activations_;
}

} // namespace connectivity
