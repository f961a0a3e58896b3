#pragma once
// FeedbackEffect::play plays an optional sound and an optional haptic together. Interface sounds
// are never heard in headphones or over Bluetooth and never interrupt other audio; haptics always
// play.
#include "packages/feedback/HapticEmitting.hpp"
#include "packages/feedback/SoundEmitting.hpp"

namespace FeedbackEffect {
// Plays the sound when the route and the other audio allow it (setting the session to ambient
// first), then the haptic in any case. Either may be null.
void play(const SoundEmitting* sound, const HapticEmitting* feedback);
} // namespace FeedbackEffect
