/*
 * Defines the vibrations and plays them through the system sounds, not through the haptic
 * generators.
 */
#include "packages/feedback/VibrationFeedback.hpp"

#include "platform/media/SystemSounds.hpp"

// Identifiers repeat across names: impact and pop are both 1520, so a played identifier does not
// tell which was used.
const VibrationFeedback VibrationFeedback::selection{"selection", 1519},
    VibrationFeedback::impact{"impact", 1520}, VibrationFeedback::notification{"notification", 1521},
    VibrationFeedback::peek{"peek", 1519}, VibrationFeedback::pop{"pop", 1520},
    VibrationFeedback::cancelled{"cancelled", 1521}, VibrationFeedback::tryAgain{"tryAgain", 1102},
    VibrationFeedback::failed{"failed", 1107};

void VibrationFeedback::generateFeedback() const {
    media::SystemSounds::shared().play(sound_);
}
