#pragma once
// Messages of a group session: sent to chosen participants, received in order as a sequence that
// ends when the session ends or the receiver is cancelled.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/connectivity/GroupParticipant.hpp"
#include "platform/foundation/Result.hpp"

namespace connectivity {

class GroupSession;

class GroupSessionMessenger : public std::enable_shared_from_this<GroupSessionMessenger> {
  public:
    struct Received {
        std::string data;
        GroupParticipant source;
    };
    using Outcome = foundation::Result<foundation::Unit, std::string>;

    static std::shared_ptr<GroupSessionMessenger> make(const std::shared_ptr<GroupSession>& session);
    explicit GroupSessionMessenger(std::weak_ptr<GroupSession> session) : session_(std::move(session)) {}

    // To exactly these participants; fails unless the session is joined.
    Outcome send(const std::string& data, const GroupParticipants& to);
    // The next message, waiting for it; none once the sequence has ended (or after `timeoutSeconds`).
    std::optional<Received> next(std::optional<double> timeoutSeconds = std::nullopt);
    // Ends the sequence: a waiting `next` returns none.
    void cancel();

    // Used by the session.
    void push(Received message);

  private:
    std::weak_ptr<GroupSession> session_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Received> inbox_;
    bool ended_ = false;
};

} // namespace connectivity
