/*
 * Turns a feedback kind into one haptic from a generator built for that call alone, and forwards
 * sound identifiers unchanged to the shared system sound player.
 */
#include "app/quick-actions/QuickActionFeedback.hpp"

#include "platform/media/ImpactFeedbackGenerator.hpp"
#include "platform/media/SelectionFeedbackGenerator.hpp"
#include "platform/media/SystemSounds.hpp"

void QuickActionFeedback::play(std::uint8_t kind) {
    if (kind == 16) {
        media::SelectionFeedbackGenerator().selectionChanged();
        return;
    }
    media::ImpactFeedbackGenerator(media::ImpactFeedbackStyle::light).impactOccurred();
}

void QuickActionFeedback::playSystemSound(std::uint32_t soundID) {
    media::SystemSounds::shared().play(soundID);
}
