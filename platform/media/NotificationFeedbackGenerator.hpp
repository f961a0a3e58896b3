#pragma once
// Notification haptics (success, warning, error), recorded by the HapticRecorder.
namespace media {

enum class NotificationFeedbackType { success = 0, warning = 1, error = 2 };

class NotificationFeedbackGenerator {
  public:
    void prepare();
    void notificationOccurred(NotificationFeedbackType type);
};

} // namespace media
