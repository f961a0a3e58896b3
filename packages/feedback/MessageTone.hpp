#pragma once
// The forty message tones, each played as the system sound of its raw value.
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "packages/feedback/SoundEmitting.hpp"

class MessageTone final : public SoundEmitting {
  public:
    static const MessageTone note, aurora, bamboo, chord, circles, complete, hello, input, keys, popcorn,
        pulse, synth, alert, anticipate, bell, bloom, calypso, chime, choochoo, descent, ding, electronic,
        fanfare, glass, horn, ladder, minuet, newsflash, noir, sherwoodforest, spell, suspence, swish, swoosh,
        telegraph, tiptoes, tritone, tweet, typewriters, update;
    // In case order.
    static const std::vector<MessageTone>& allCases();
    // Only the forty identifiers give a tone.
    static std::optional<MessageTone> fromRawValue(long long rawValue);
    int rawValue() const { return raw_; }
    void makeSound() const override;
    bool operator==(const MessageTone& other) const { return raw_ == other.raw_; }

  private:
    explicit MessageTone(int raw) : raw_(raw) {}
    int raw_;
};

template <> struct std::hash<MessageTone> {
    std::size_t operator()(const MessageTone& tone) const noexcept {
        return std::hash<int>{}(tone.rawValue());
    }
};
