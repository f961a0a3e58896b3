#pragma once
// What the haptic feedback generators were asked to play, as "impact.light",
// "impact.medium@0.5", "selection", "notification.error"... (recorded only: this machine has no
// haptics). One log per process.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Shared.hpp"

namespace ui {

class HapticLog {
  public:
    static HapticLog& shared() { return foundation::Shared<HapticLog>::ref(); }

    void add(std::string event);
    std::vector<std::string> events() const;
    void clear();

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

namespace haptics {
// The shared log's events, and clearing it.
std::vector<std::string> log();
void clearLog();
} // namespace haptics

} // namespace ui
