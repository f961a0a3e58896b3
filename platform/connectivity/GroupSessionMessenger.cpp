/*
 * Sends through the session's hub and queues what arrives until `next` takes it. Delivery is
 * synchronous: the sender's thread pushes into each recipient's inbox and wakes its waiters. The
 * inbox and the end flag share one mutex, and once ended a messenger stays ended.
 */
#include "platform/connectivity/GroupSessionMessenger.hpp"

#include <chrono>

#include "platform/connectivity/GroupSession.hpp"
#include "platform/connectivity/GroupSessionHub.hpp"

namespace connectivity {

std::shared_ptr<GroupSessionMessenger>
GroupSessionMessenger::make(const std::shared_ptr<GroupSession>& session) {
    auto messenger = std::make_shared<GroupSessionMessenger>(session);
    // A messenger made for an ended session starts cancelled, so its `next` returns none at once
    // instead of waiting forever.
    if (session->state() == GroupSessionState::invalidated)
        messenger->cancel();
    else
        session->attach(messenger);
    return messenger;
}

GroupSessionMessenger::Outcome GroupSessionMessenger::send(const std::string& data,
                                                           const GroupParticipants& to) {
    auto session = session_.lock();
    if (!session || session->state() != GroupSessionState::joined)
        return Outcome::failure("the group session is not joined");
    session->hub()->deliver(session->localParticipant(), data, to);
    // Success means the message was handed to the hub, even if no recipient was joined.
    return Outcome::success({});
}

std::optional<GroupSessionMessenger::Received>
GroupSessionMessenger::next(std::optional<double> timeoutSeconds) {
    std::unique_lock lock(mutex_);
    // Rechecked at each wake-up: when two threads wait and one message comes, the second finds the
    // inbox empty and waits on.
    const auto ready = [&] { return !inbox_.empty() || ended_; };
    if (timeoutSeconds)
        ready_.wait_for(lock, std::chrono::duration<double>(*timeoutSeconds), ready);
    else
        ready_.wait(lock, ready);
    if (inbox_.empty()) return std::nullopt;
    auto message = std::move(inbox_.front());
    inbox_.pop_front();
    return message;
}

void GroupSessionMessenger::cancel() {
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
        // Messages not yet taken are dropped, so the sequence ends immediately.
        inbox_.clear();
    }
    ready_.notify_all();
}

void GroupSessionMessenger::push(Received message) {
    {
        std::lock_guard lock(mutex_);
        if (ended_) return;
        inbox_.push_back(std::move(message));
    }
    ready_.notify_all();
}

} // namespace connectivity
