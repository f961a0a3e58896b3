#pragma once
// System interface sounds: the keyboard's tap and selection clicks.
#include <optional>

#include "packages/feedback/SoundEmitting.hpp"

class SoundEffect final : public SoundEmitting {
  public:
    static const SoundEffect tap;       // 1104
    static const SoundEffect selection; // 1306
    // Only 1104 and 1306 give a sound effect.
    static std::optional<SoundEffect> fromRawValue(long long rawValue);
    int rawValue() const { return raw_; }
    // Plays the system sound of the raw value.
    void makeSound() const override;
    bool operator==(const SoundEffect& other) const { return raw_ == other.raw_; }

  private:
    explicit SoundEffect(int raw) : raw_(raw) {}
    int raw_;
};
