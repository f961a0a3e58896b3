#pragma once
// The success, warning and error haptics (recorded in the HapticLog).
namespace ui {

class NotificationFeedbackGenerator {
  public:
    enum class Type { success, warning, error };
    void prepare() {}
    void notificationOccurred(Type type);
};

} // namespace ui
