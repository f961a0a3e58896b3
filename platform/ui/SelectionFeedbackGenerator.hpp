#pragma once
// The selection-changed haptic (recorded in the HapticLog).
namespace ui {

class SelectionFeedbackGenerator {
  public:
    void prepare() {}
    void selectionChanged();
};

} // namespace ui
