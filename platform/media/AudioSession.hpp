#pragma once
// The audio session: the current output route, whether other audio plays, category and activation.
#include <memory>

#include "platform/media/AudioRoute.hpp"

namespace media {

enum class AudioSessionCategory { ambient, soloAmbient, playback, record, playAndRecord };

class AudioSession {
  public:
    virtual ~AudioSession() = default;

    virtual AudioRouteDescription currentRoute() const = 0;
    virtual bool isOtherAudioPlaying() const = 0;
    // False when the session refuses.
    virtual bool setCategory(AudioSessionCategory category) = 0;
    virtual bool setActive(bool active) = 0;

    // The process's session (the system one, made on first use); tests install another for a
    // scope with foundation::Shared<AudioSession>::Override.
    static std::shared_ptr<AudioSession> shared();
    static std::shared_ptr<AudioSession> makeShared();
};

} // namespace media
