/*
 * Moves one participant's session from waiting to joined to invalidated, never backwards, and
 * passes the hub's participant sets and messages on to observers and messengers. One mutex guards
 * the state, the participants and the messenger list. Calls to the hub, observers and messengers
 * are made after it is released, because the hub calls back into sessions.
 */
#include "platform/connectivity/GroupSession.hpp"

#include "platform/connectivity/GroupSessionHub.hpp"
#include "platform/connectivity/GroupSessionMessenger.hpp"

namespace connectivity {

GroupSession::GroupSession(std::shared_ptr<GroupSessionHub> hub, GroupParticipant local)
    : hub_(std::move(hub)), local_(std::move(local)) {}

GroupSessionState GroupSession::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

GroupParticipants GroupSession::activeParticipants() const {
    std::lock_guard lock(mutex_);
    return participants_;
}

foundation::ObservationToken GroupSession::observeState(std::function<void(GroupSessionState)> callback) {
    return stateObservers_.add(std::move(callback));
}

foundation::ObservationToken
GroupSession::observeActiveParticipants(std::function<void(const GroupParticipants&)> callback) {
    return participantObservers_.add(std::move(callback));
}

void GroupSession::join() {
    {
        std::lock_guard lock(mutex_);
        // A repeated join, or one after the session ended, does nothing, so the session enters the
        // hub's list at most once.
        if (state_ != GroupSessionState::waiting) return;
        state_ = GroupSessionState::joined;
    }
    stateObservers_.notify(GroupSessionState::joined);
    // Must follow the state change: the hub publishes the new set before returning, and
    // `publishParticipants` drops it unless the state is joined.
    hub_->add(shared_from_this());
}

void GroupSession::leave() {
    end();
}

void GroupSession::invalidate() {
    end();
}

void GroupSession::end() {
    std::vector<std::weak_ptr<GroupSessionMessenger>> messengers;
    {
        std::lock_guard lock(mutex_);
        if (state_ == GroupSessionState::invalidated) return;
        state_ = GroupSessionState::invalidated;
        participants_.clear();
        // Emptying the list under the lock lets the messengers be cancelled after it is released.
        messengers.swap(messengers_);
    }
    hub_->remove(*this);
    for (const auto& weak : messengers)
        if (auto m = weak.lock()) m->cancel();
    stateObservers_.notify(GroupSessionState::invalidated);
}

void GroupSession::publishParticipants(const GroupParticipants& participants) {
    {
        std::lock_guard lock(mutex_);
        // A set computed just before this session left can still arrive here; it is dropped so the
        // cleared participants stay empty.
        if (state_ != GroupSessionState::joined) return;
        participants_ = participants;
    }
    participantObservers_.notify(participants);
}

void GroupSession::attach(const std::shared_ptr<GroupSessionMessenger>& messenger) {
    std::lock_guard lock(mutex_);
    messengers_.push_back(messenger);
}

void GroupSession::deliver(const GroupParticipant& from, const std::string& data) {
    std::vector<std::shared_ptr<GroupSessionMessenger>> targets;
    {
        std::lock_guard lock(mutex_);
        // Strong references keep each messenger alive until its push is done; expired ones are
        // skipped.
        for (const auto& weak : messengers_)
            if (auto m = weak.lock()) targets.push_back(std::move(m));
    }
    for (const auto& m : targets)
        m->push({data, from});
}

} // namespace connectivity
