#pragma once
// One participant's view of a shared group activity (the in-process stand-in): its state and the
// active participants, both published to observers on the thread that changed them; joining and
// leaving. Messengers made for the session receive what others send to this participant.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/connectivity/GroupParticipant.hpp"
#include "platform/connectivity/GroupSessionState.hpp"
#include "platform/foundation/Observable.hpp"

namespace connectivity {

class GroupSessionHub;
class GroupSessionMessenger;

class GroupSession : public std::enable_shared_from_this<GroupSession> {
  public:
    GroupSession(std::shared_ptr<GroupSessionHub> hub, GroupParticipant local);

    const GroupParticipant& localParticipant() const { return local_; }
    GroupSessionState state() const;
    GroupParticipants activeParticipants() const;
    const std::shared_ptr<GroupSessionHub>& hub() const { return hub_; }

    [[nodiscard]] foundation::ObservationToken observeState(std::function<void(GroupSessionState)> callback);
    [[nodiscard]] foundation::ObservationToken
    observeActiveParticipants(std::function<void(const GroupParticipants&)> callback);

    void join();
    // Leaves the activity; the session is then invalidated. So is one the platform ends (`invalidate`).
    void leave();
    void invalidate();

    // Used by the hub and the messengers.
    void publishParticipants(const GroupParticipants& participants);
    void attach(const std::shared_ptr<GroupSessionMessenger>& messenger);
    void deliver(const GroupParticipant& from, const std::string& data);

  private:
    void end();

    std::shared_ptr<GroupSessionHub> hub_;
    GroupParticipant local_;
    mutable std::mutex mutex_;
    GroupSessionState state_ = GroupSessionState::waiting;
    GroupParticipants participants_;
    std::vector<std::weak_ptr<GroupSessionMessenger>> messengers_;
    foundation::ObserverList<GroupSessionState> stateObservers_;
    foundation::ObserverList<const GroupParticipants&> participantObservers_;
};

} // namespace connectivity
