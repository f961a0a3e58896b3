/*
 * Passes pushes from whichever thread delivers them to one receiver on the main run loop.
 * Registration, receiver and count sit in one shared state behind a mutex, and each queued task
 * holds its own reference to that state.
 */
#include "platform/cloud/RemoteNotifications.hpp"

#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Shared.hpp"

namespace cloud {

RemoteNotifications& RemoteNotifications::shared() {
    return foundation::Shared<RemoteNotifications>::ref();
}

void RemoteNotifications::registerForRemoteNotifications() {
    std::lock_guard guard(state_->mutex);
    state_->registered = true;
}

void RemoteNotifications::unregisterForRemoteNotifications() {
    std::lock_guard guard(state_->mutex);
    state_->registered = false;
}

bool RemoteNotifications::isRegisteredForRemoteNotifications() const {
    std::lock_guard guard(state_->mutex);
    return state_->registered;
}

void RemoteNotifications::setReceiver(Receiver receiver) {
    std::lock_guard guard(state_->mutex);
    state_->receiver = std::move(receiver);
}

void RemoteNotifications::deliver(UserInfo userInfo) {
    // The state is shared with the task, so a push in flight finds it even after this object went.
    foundation::dispatchMain([state = state_, userInfo = std::move(userInfo)] {
        Receiver receiver;
        {
            std::lock_guard guard(state->mutex);
            // Registration is judged when the task runs, not when the push was handed in, so
            // unregistering also drops pushes still queued.
            if (!state->registered) return;
            ++state->delivered;
            // Copied so that it runs without the lock: a receiver that calls back into this object
            // would otherwise deadlock.
            receiver = state->receiver;
        }
        if (receiver) receiver(userInfo);
    });
}

int RemoteNotifications::deliveredCount() const {
    std::lock_guard guard(state_->mutex);
    return state_->delivered;
}

} // namespace cloud
