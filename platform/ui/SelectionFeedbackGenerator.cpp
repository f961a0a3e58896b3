/*
 * Records each selection change as one entry in the shared HapticLog.
 */
#include "platform/ui/SelectionFeedbackGenerator.hpp"

#include "platform/ui/HapticLog.hpp"

namespace ui {

void SelectionFeedbackGenerator::selectionChanged() {
    HapticLog::shared().add("selection");
}

} // namespace ui
