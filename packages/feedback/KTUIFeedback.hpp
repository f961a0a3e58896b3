#pragma once
// The feedback package: the sound and haptic primitives (system sounds, message tones, sound files,
// haptic generators, vibrations) and FeedbackEffect::play, which plays an optional sound and an
// optional haptic together.
#include "packages/feedback/FeedbackEffect.hpp"
#include "packages/feedback/HapticEmitting.hpp"
#include "packages/feedback/HapticFeedback.hpp"
#include "packages/feedback/MessageTone.hpp"
#include "packages/feedback/SoundEffect.hpp"
#include "packages/feedback/SoundEmitting.hpp"
#include "packages/feedback/SoundURL.hpp"
#include "packages/feedback/VibrationFeedback.hpp"
