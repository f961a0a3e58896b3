/*
 * Supplies the process's queue player; makeShared() builds it on the shared PulseAudioClient, so
 * it opens no server connection of its own.
 */
#include "platform/media/QueuePlayer.hpp"

#include "platform/foundation/Shared.hpp"
#include "platform/media/PulseAudioClient.hpp"
#include "platform/media/SystemQueuePlayer.hpp"

namespace media {

std::shared_ptr<QueuePlayer> QueuePlayer::shared() {
    return foundation::Shared<QueuePlayer>::get();
}

std::shared_ptr<QueuePlayer> QueuePlayer::makeShared() {
    return std::make_shared<SystemQueuePlayer>(PulseAudioClient::shared());
}

} // namespace media
