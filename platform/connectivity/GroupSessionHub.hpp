#pragma once
// One shared activity between participants of this process: who has joined, and the delivery of
// messages to them. Each participant reaches it through a `GroupSession` of its own.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/connectivity/GroupParticipant.hpp"

namespace connectivity {

class GroupSession;

class GroupSessionHub : public std::enable_shared_from_this<GroupSessionHub> {
  public:
    static std::shared_ptr<GroupSessionHub> make() { return std::make_shared<GroupSessionHub>(); }
    // A new participant's session of this activity (not joined yet).
    std::shared_ptr<GroupSession> makeSession();

    GroupParticipants joined() const;

    // Used by the sessions: every joined session hears the new set, outside the hub's lock.
    void add(const std::shared_ptr<GroupSession>& session);
    void remove(const GroupSession& session);
    // Hands `data` from `from` to the joined recipients' messengers.
    void deliver(const GroupParticipant& from, const std::string& data, const GroupParticipants& to);

  private:
    std::vector<std::shared_ptr<GroupSession>> snapshot() const;
    void publish();

    mutable std::mutex mutex_;
    std::vector<std::weak_ptr<GroupSession>> sessions_;
};

} // namespace connectivity
