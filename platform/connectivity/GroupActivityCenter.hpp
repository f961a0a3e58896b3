#pragma once
// Where group activities start and where their sessions reach the app: activating an activity
// makes a new shared activity in this process and offers its session to the handler, as do other
// participants of the process handing a session over (`offer`). Handlers run on the main run loop.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/connectivity/GroupActivityMetadata.hpp"
#include "platform/connectivity/GroupSession.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/foundation/Shared.hpp"

namespace connectivity {

class GroupActivityCenter {
  public:
    using Outcome = foundation::Result<foundation::Unit, std::string>;
    using SessionHandler = std::function<void(std::shared_ptr<GroupSession>)>;

    static GroupActivityCenter& shared() { return foundation::Shared<GroupActivityCenter>::ref(); }

    // The sequence of sessions for the life of the process: each one offered goes to `handler`.
    void setSessionHandler(SessionHandler handler);
    void offer(std::shared_ptr<GroupSession> session);
    // Starts a new activity of this process and offers its session.
    Outcome activate(const std::string& activityIdentifier, const GroupActivityMetadata& metadata);
    std::vector<std::string> activations() const;

  private:
    mutable std::mutex mutex_;
    SessionHandler handler_;
    std::vector<std::string> activations_;
};

} // namespace connectivity
