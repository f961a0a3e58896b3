/*
 * Both endings of the screen go through one closing step.
 */
#include "packages/widget-components/KTAddVoiceShortcutCoordinator.hpp"

void KTAddVoiceShortcutCoordinator::addVoiceShortcutViewControllerDidFinish(
    const std::optional<VoiceShortcut>& voiceShortcut, const std::optional<std::string>& error) {
    // A failed save is no added shortcut.
    close(voiceShortcut.has_value() && !error);
}

void KTAddVoiceShortcutCoordinator::addVoiceShortcutViewControllerDidCancel() {
    close(false);
}

void KTAddVoiceShortcutCoordinator::close(bool added) {
    // The result is stored before anything is dismissed, so code run by the dismissals can already
    // read it. Empty callbacks are skipped.
    isAdded_.set(added);
    if (dismissPresentation_) dismissPresentation_();
    if (dismissController_) dismissController_();
}
