#pragma once
// A session for tests: a settable route and other-audio state, failures on demand, recorded calls.
#include <string>
#include <vector>

#include "platform/media/AudioSession.hpp"

namespace media {

class FakeAudioSession final : public AudioSession {
  public:
    AudioRouteDescription route{{AudioPortType::builtInSpeaker}};
    bool otherAudioPlaying = false;
    bool failCategory = false;
    bool failActivation = false;
    std::vector<std::string> calls; // "category:ambient", "active:1", in order

    AudioRouteDescription currentRoute() const override { return route; }
    bool isOtherAudioPlaying() const override { return otherAudioPlaying; }
    bool setCategory(AudioSessionCategory category) override;
    bool setActive(bool active) override;
};

} // namespace media
