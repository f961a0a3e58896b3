#pragma once
// Records the feedback kinds and system sounds the popup keys and the keypad play.
#include <cstdint>
#include <vector>

#include "app/quick-actions/QuickActionFeedback.hpp"

namespace quick_actions_testing {

class FeedbackRecorder final : public QuickActionFeedback {
  public:
    void play(std::uint8_t kind) override { kinds.push_back(kind); }
    void playSystemSound(std::uint32_t soundID) override { sounds.push_back(soundID); }
    void clear() { kinds.clear(), sounds.clear(); }

    std::vector<int> kinds;
    std::vector<std::uint32_t> sounds;
};

} // namespace quick_actions_testing
