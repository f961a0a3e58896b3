/*
 * Leads an identifier through the table to a file, through the cache to a decoded sound and on to
 * the client, stopping quietly where one of them gives nothing.
 */
#include "platform/media/SystemSounds.hpp"

#include <string>

#include "platform/foundation/Shared.hpp"

namespace media {

SystemSounds::SystemSounds(std::shared_ptr<PulseAudioClient> client, SystemSoundTable table,
                           std::size_t recentCapacity)
    : client_(std::move(client)), table_(std::move(table)), recent_(recentCapacity) {}

SystemSounds& SystemSounds::shared() {
    return foundation::Shared<SystemSounds>::ref();
}

std::shared_ptr<SystemSounds> SystemSounds::makeShared() {
    return std::make_shared<SystemSounds>(PulseAudioClient::shared(), SystemSoundTable::standard());
}

void SystemSounds::play(std::uint32_t soundID) {
    // Recorded before the first early return, so identifiers without a file are listed too.
    recent_.push(soundID);
    if (!client_) return;
    auto file = table_.file(soundID);
    if (!file) return;
    if (auto sound = cache_.load(*file)) client_->play(sound, "system sound " + std::to_string(soundID));
}

} // namespace media
