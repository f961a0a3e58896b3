#pragma once
// The audio session: the current output route, whether other audio plays, category and activation.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace media {

enum class AudioPortType {
    builtInSpeaker,
    builtInReceiver,
    headphones,
    headsetMic,
    bluetoothA2DP,
    bluetoothHFP,
    bluetoothLE,
    lineOut,
    HDMI,
    airPlay,
    carAudio,
    usbAudio
};

struct AudioRouteDescription {
    std::vector<AudioPortType> outputs;
};

enum class AudioSessionCategory { ambient, soloAmbient, playback, record, playAndRecord };

class AudioSession {
  public:
    virtual ~AudioSession() = default;

    virtual AudioRouteDescription currentRoute() const = 0;
    virtual bool isOtherAudioPlaying() const = 0;
    // False when the session refuses.
    virtual bool setCategory(AudioSessionCategory category) = 0;
    virtual bool setActive(bool active) = 0;

    // The process's session: the system one unless another was installed.
    static std::shared_ptr<AudioSession> shared();
    static void setShared(std::shared_ptr<AudioSession> session);
};

// This machine's session. Its route is the built-in speaker unless VARNEL_AUDIO_ROUTE names
// another output ("headphones", "bluetooth"); no other program's audio is tracked.
class SystemAudioSession final : public AudioSession {
  public:
    AudioRouteDescription currentRoute() const override;
    bool isOtherAudioPlaying() const override { return false; }
    bool setCategory(AudioSessionCategory category) override;
    bool setActive(bool active) override;

  private:
    mutable std::mutex mutex_;
    AudioSessionCategory category_ = AudioSessionCategory::soloAmbient;
    bool active_ = false;
};

// A session for tests: a settable route and other-audio state, failures on demand, recorded calls.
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
