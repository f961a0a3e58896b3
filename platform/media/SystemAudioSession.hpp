#pragma once
// This machine's session over the sound server: the route is the default output's port (from its
// active port, card profile and device properties); other audio plays while another program's
// stream plays. Without a server the route is empty and nothing else plays. Category and
// activation are kept (the server has no such notions) and always succeed.
#include <memory>
#include <mutex>

#include "platform/media/AudioSession.hpp"
#include "platform/media/PulseAudioClient.hpp"

namespace media {

class SystemAudioSession final : public AudioSession {
  public:
    explicit SystemAudioSession(std::shared_ptr<PulseAudioClient> client);

    AudioRouteDescription currentRoute() const override;
    bool isOtherAudioPlaying() const override;
    bool setCategory(AudioSessionCategory category) override;
    bool setActive(bool active) override;

    AudioSessionCategory category() const;
    bool isActive() const;

  private:
    std::shared_ptr<PulseAudioClient> client_;
    mutable std::mutex mutex_;
    AudioSessionCategory category_ = AudioSessionCategory::soloAmbient;
    bool active_ = false;
};

} // namespace media
