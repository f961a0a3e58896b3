#pragma once
// System sounds by identifier and the haptic feedback generators. This machine has neither a
// sound table nor a haptic engine: both are recorded (and can be read back), nothing is heard.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace media {

class SystemSounds {
  public:
    static SystemSounds& shared();
    void play(std::uint32_t soundID);
    std::vector<std::uint32_t> played() const;
    void clear();

  private:
    mutable std::mutex mutex_;
    std::vector<std::uint32_t> played_;
};

// "impact:<style>", "impact-prepare:<style>", "notification:<type>", "selection", in order.
class HapticRecorder {
  public:
    static HapticRecorder& shared();
    void record(std::string event);
    std::vector<std::string> events() const;
    void clear();

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

enum class ImpactFeedbackStyle { light = 0, medium = 1, heavy = 2, soft = 3, rigid = 4 };
enum class NotificationFeedbackType { success = 0, warning = 1, error = 2 };

class ImpactFeedbackGenerator {
  public:
    explicit ImpactFeedbackGenerator(ImpactFeedbackStyle style) : style_(style) {}
    void prepare();
    void impactOccurred();
    ImpactFeedbackStyle style() const { return style_; }

  private:
    ImpactFeedbackStyle style_;
};

class NotificationFeedbackGenerator {
  public:
    void prepare();
    void notificationOccurred(NotificationFeedbackType type);
};

class SelectionFeedbackGenerator {
  public:
    void prepare();
    void selectionChanged();
};

} // namespace media
