/*
 * Turns each call into a named entry in the shared HapticRecorder and keeps no state of its own.
 */
#include "platform/media/SelectionFeedbackGenerator.hpp"

#include "platform/media/HapticRecorder.hpp"

namespace media {

void SelectionFeedbackGenerator::prepare() {
    HapticRecorder::shared().record("selection-prepare");
}

void SelectionFeedbackGenerator::selectionChanged() {
    HapticRecorder::shared().record("selection");
}

} // namespace media
