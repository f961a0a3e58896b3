/*
 * Gates a sound on the audio route and on other playing audio, sets up the shared session for it,
 * then fires the haptic however the sound fared.
 */
#include "packages/feedback/FeedbackEffect.hpp"

#include "platform/foundation/Console.hpp"
#include "platform/media/AudioSession.hpp"

namespace {

bool routeAllowsSound(const media::AudioRouteDescription& route) {
    using P = media::AudioPortType;
    // One private output among several is enough to silence the sound; an empty route passes.
    for (auto port : route.outputs) {
        if (port == P::headphones || port == P::headsetMic || port == P::bluetoothA2DP ||
            port == P::bluetoothHFP)
            return false;
    }
    return true;
}

} // namespace

void FeedbackEffect::play(const SoundEmitting* sound, const HapticEmitting* feedback) {
    if (sound) {
        auto session = media::AudioSession::shared();
        if (routeAllowsSound(session->currentRoute()) && !session->isOtherAudioPlaying()) {
            // Activation is tried only once the category is set, and a failure of either skips the
            // sound.
            if (session->setCategory(media::AudioSessionCategory::ambient) && session->setActive(true))
                sound->makeSound();
            else
                foundation::console::print("Couldn't play a sound");
        }
    }
    if (feedback) feedback->generateFeedback();
}
