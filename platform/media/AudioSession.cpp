/*
 * Looks the process's session up through foundation::Shared and builds the default one as a
 * SystemAudioSession on top of the shared PulseAudioClient.
 */
#include "platform/media/AudioSession.hpp"

#include "platform/foundation/Shared.hpp"
#include "platform/media/PulseAudioClient.hpp"
#include "platform/media/SystemAudioSession.hpp"

namespace media {

std::shared_ptr<AudioSession> AudioSession::shared() {
    return foundation::Shared<AudioSession>::get();
}

std::shared_ptr<AudioSession> AudioSession::makeShared() {
    return std::make_shared<SystemAudioSession>(PulseAudioClient::shared());
}

} // namespace media
