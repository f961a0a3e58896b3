/*
 * Asks the client anew for the route and for other audio at each call, and keeps category and
 * activation as plain values that touch nothing else. The mutex guards just those two values;
 * client_ is set in the constructor and not changed afterwards, so the queries read it without
 * locking.
 */
#include "platform/media/SystemAudioSession.hpp"

#include "platform/media/AudioRouteTable.hpp"

namespace media {

SystemAudioSession::SystemAudioSession(std::shared_ptr<PulseAudioClient> client)
    : client_(std::move(client)) {}

AudioRouteDescription SystemAudioSession::currentRoute() const {
    if (!client_) return {};
    auto sink = client_->defaultSink();
    if (!sink) return {};
    return {{AudioRouteTable::portType(*sink)}};
}

bool SystemAudioSession::isOtherAudioPlaying() const {
    return client_ && client_->isOtherClientPlaying();
}

bool SystemAudioSession::setCategory(AudioSessionCategory category) {
    std::lock_guard guard(mutex_);
    category_ = category;
    return true;
}

bool SystemAudioSession::setActive(bool active) {
    std::lock_guard guard(mutex_);
    active_ = active;
    return true;
}

AudioSessionCategory SystemAudioSession::category() const {
    std::lock_guard guard(mutex_);
    return category_;
}

bool SystemAudioSession::isActive() const {
    std::lock_guard guard(mutex_);
    return active_;
}

} // namespace media
