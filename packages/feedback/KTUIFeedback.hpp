#pragma once
// The primitives of the system's sound and haptic feedback, and FeedbackEffect::play, which plays
// an optional sound and an optional haptic together. Interface sounds are never heard in
// headphones or over Bluetooth and never interrupt other audio; haptics always play.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/media/SystemSounds.hpp"

class SoundEmitting {
  public:
    virtual ~SoundEmitting() = default;
    virtual void makeSound() const = 0;
};

class HapticEmitting {
  public:
    virtual ~HapticEmitting() = default;
    virtual void generateFeedback() const = 0;
};

// System interface sounds.
class SoundEffect final : public SoundEmitting {
  public:
    static const SoundEffect tap;       // 1104
    static const SoundEffect selection; // 1306
    static std::optional<SoundEffect> fromRawValue(long long rawValue);
    int rawValue() const { return raw_; }
    void makeSound() const override;
    bool operator==(const SoundEffect& other) const { return raw_ == other.raw_; }

  private:
    explicit SoundEffect(int raw) : raw_(raw) {}
    int raw_;
};

// The forty message tones, played as system sounds.
class MessageTone final : public SoundEmitting {
  public:
    static const MessageTone note, aurora, bamboo, chord, circles, complete, hello, input, keys, popcorn,
        pulse, synth, alert, anticipate, bell, bloom, calypso, chime, choochoo, descent, ding, electronic,
        fanfare, glass, horn, ladder, minuet, newsflash, noir, sherwoodforest, spell, suspence, swish, swoosh,
        telegraph, tiptoes, tritone, tweet, typewriters, update;
    // In case order.
    static const std::vector<MessageTone>& allCases();
    static std::optional<MessageTone> fromRawValue(long long rawValue);
    int rawValue() const { return raw_; }
    void makeSound() const override;
    bool operator==(const MessageTone& other) const { return raw_ == other.raw_; }

  private:
    explicit MessageTone(int raw) : raw_(raw) {}
    int raw_;
};

// A sound file, played on the shared queue player (a new one cuts off the previous one).
class SoundURL final : public SoundEmitting {
  public:
    explicit SoundURL(std::filesystem::path file) : file_(std::move(file)) {}
    const std::filesystem::path& file() const { return file_; }
    void makeSound() const override;

  private:
    std::filesystem::path file_;
};

class HapticFeedback final : public HapticEmitting {
  public:
    enum class Kind { impact, notification, selection };

    static HapticFeedback impact(media::ImpactFeedbackStyle style) {
        return HapticFeedback(Kind::impact, static_cast<int>(style));
    }
    // A raw style outside the five does nothing when generated.
    static HapticFeedback impact(int rawStyle) { return HapticFeedback(Kind::impact, rawStyle); }
    static HapticFeedback notification(media::NotificationFeedbackType type) {
        return HapticFeedback(Kind::notification, static_cast<int>(type));
    }
    static HapticFeedback selection() { return HapticFeedback(Kind::selection, 0); }

    Kind kind() const { return kind_; }
    int rawValue() const { return value_; }
    void generateFeedback() const override;
    // Gets the matching generator ready (creating it when needed).
    void prepare() const;
    bool operator==(const HapticFeedback& other) const {
        return kind_ == other.kind_ && value_ == other.value_;
    }

  private:
    HapticFeedback(Kind kind, int value) : kind_(kind), value_(value) {}
    Kind kind_;
    int value_;
};

// Vibrations, each played as a system sound.
class VibrationFeedback final : public HapticEmitting {
  public:
    static const VibrationFeedback selection, impact, notification, peek, pop, cancelled, tryAgain, failed;
    std::uint32_t systemSoundID() const { return sound_; }
    std::string_view name() const { return name_; }
    void generateFeedback() const override;
    bool operator==(const VibrationFeedback& other) const { return name_ == other.name_; }

  private:
    VibrationFeedback(std::string_view name, std::uint32_t sound) : name_(name), sound_(sound) {}
    std::string_view name_;
    std::uint32_t sound_;
};

namespace FeedbackEffect {
// Plays the sound when the route and the other audio allow it (setting the session to ambient
// first), then the haptic in any case. Either may be null.
void play(const SoundEmitting* sound, const HapticEmitting* feedback);
} // namespace FeedbackEffect

template <> struct std::hash<MessageTone> {
    std::size_t operator()(const MessageTone& tone) const noexcept {
        return std::hash<int>{}(tone.rawValue());
    }
};
