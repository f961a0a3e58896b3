/*
 * Dismisses the presentation before the controller, skipping empty callbacks.
 */
#include "packages/widget-components/KTEditVoiceShortcutCoordinator.hpp"

void KTEditVoiceShortcutCoordinator::close() {
    if (dismissPresentation_) dismissPresentation_();
    if (dismissController_) dismissController_();
}
