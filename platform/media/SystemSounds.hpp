#pragma once
// System sounds by identifier: each is played through the sound server (see SystemSoundTable for
// which sound), and the most recent identifiers are kept in a ring for inspection.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/PulseAudioClient.hpp"
#include "platform/media/RecentEvents.hpp"
#include "platform/media/SoundCache.hpp"
#include "platform/media/SystemSoundTable.hpp"

namespace media {

class SystemSounds {
  public:
    static constexpr std::size_t kRecentCapacity = 64;

    // Without a client nothing is heard; the identifiers are still kept.
    explicit SystemSounds(std::shared_ptr<PulseAudioClient> client = nullptr,
                          SystemSoundTable table = SystemSoundTable({}, std::nullopt),
                          std::size_t recentCapacity = kRecentCapacity);

    // The process's system sounds (the standard table over the program's sound client), made on
    // first use; tests install a silent recorder for a scope with foundation::Shared<SystemSounds>::Override.
    static SystemSounds& shared();
    static std::shared_ptr<SystemSounds> makeShared();

    void play(std::uint32_t soundID);
    // The most recent identifiers played, oldest first.
    std::vector<std::uint32_t> played() const { return recent_.events(); }
    void clear() { recent_.clear(); }

  private:
    std::shared_ptr<PulseAudioClient> client_;
    SystemSoundTable table_;
    SoundCache cache_;
    RecentEvents<std::uint32_t> recent_;
};

} // namespace media
