#pragma once
// The app's one entry point for sound and haptic feedback. Callers play a feedback kind (0...17);
// the manager looks up the kind's sound file and haptic, drops the sound while sounds are off and
// the haptic while haptics are off, and hands the rest to FeedbackEffect::play, which decides by
// the audio route whether the sound is heard.
//
// Tests of screens replace the shared manager for a scope and read what was played:
//
//   struct Recorder : FeedbackManager {
//       Recorder() : FeedbackManager(false) {}
//       void play(std::uint8_t kind) override { kinds.push_back(kind); }
//       std::vector<int> kinds;
//   };
//   auto recorder = std::make_shared<Recorder>();
//   foundation::Shared<FeedbackManager>::Override scope(recorder);
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "packages/feedback/KTUIFeedback.hpp"
#include "platform/foundation/Shared.hpp"

class FeedbackManager {
  public:
    // A kind's sound: none, a sound file of the app, or the system tap sound.
    using Sound = std::variant<std::monostate, std::string, SoundEffect>;
    // A kind's haptic: none, a generator's haptic, or a vibration.
    using Haptic = std::variant<std::monostate, HapticFeedback, VibrationFeedback>;
    struct Feedback {
        Sound sound;
        Haptic haptic;
    };

    static FeedbackManager& shared() { return foundation::Shared<FeedbackManager>::ref(); }
    // Sounds on exactly when the app-group setting "Feedback.enabled" is true (false when absent).
    static std::shared_ptr<FeedbackManager> makeShared();

    explicit FeedbackManager(bool soundEnabled) : soundEnabled_(soundEnabled) {}
    virtual ~FeedbackManager() = default;

    // Read once at creation; afterwards the toggles set it (and write the setting themselves).
    bool soundEnabled() const { return soundEnabled_; }
    void setSoundEnabled(bool enabled) { soundEnabled_ = enabled; }

    // Plays the kind's sound (sounds on, file present) and haptic (haptics on).
    virtual void play(std::uint8_t kind);
    // The same for a sound and haptic of one's own.
    void playFeedback(const Feedback& feedback);

    // The table of kinds; 12, 13 and every kind above 17 play the system tap and a light impact.
    static Feedback feedback(std::uint8_t kind);
    // A sound file of the app ("Open.m4a"): the name split at "." into resource name and extension,
    // looked up in the main bundle, then in the bundle the feedback sounds ship in (where the
    // ".m4a" sounds are stored as ".wav"); none when missing.
    static std::optional<std::filesystem::path> soundFile(std::string_view fileName);

  protected:
    // Hands what is left to the feedback package.
    virtual void perform(const SoundEmitting* sound, const HapticEmitting* haptic);

  private:
    bool soundEnabled_;
};
