/*
 * Maps two fixed identifiers to sound effects and plays them through the shared system sounds.
 */
#include "packages/feedback/SoundEffect.hpp"

#include <cstdint>

#include "platform/media/SystemSounds.hpp"

const SoundEffect SoundEffect::tap{1104};
const SoundEffect SoundEffect::selection{1306};

std::optional<SoundEffect> SoundEffect::fromRawValue(long long rawValue) {
    // Compared before any narrowing, so an oversized number gives no effect.
    if (rawValue == 1104) return tap;
    if (rawValue == 1306) return selection;
    return std::nullopt;
}

void SoundEffect::makeSound() const {
    media::SystemSounds::shared().play(static_cast<std::uint32_t>(raw_));
}
