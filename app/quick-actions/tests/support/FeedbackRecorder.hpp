/*
 * Gives code under test its own feedback manager, sound player and haptic recorder in place of the
 * shared ones, keeps them through shared pointers, and reads them back for a test to compare.
 */
#pragma once
// Records what the popup keys and the keypad play: feedback kinds, system sounds and selection
// haptics, for the life of the recorder.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/interface-kit/FeedbackManager.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/media/HapticRecorder.hpp"
#include "platform/media/SystemSounds.hpp"

namespace quick_actions_testing {

class FeedbackRecorder {
  public:
    struct Kinds final : FeedbackManager {
        Kinds() : FeedbackManager(false) {}
        void play(std::uint8_t kind) override { kinds.push_back(kind); }
        std::vector<int> kinds;
    };

    const std::vector<int>& kinds() const { return kinds_->kinds; }
    std::vector<std::uint32_t> sounds() const { return sounds_->played(); }
    long selections() const {
        const auto events = haptics_->events();
        return std::count(events.begin(), events.end(), std::string("selection"));
    }
    // Empties the three stores but keeps the same objects, so the overrides still point at them
    // and a test can drop what its own setup played.
    void clear() {
        kinds_->kinds.clear();
        sounds_->clear();
        haptics_->clear();
    }

  private:
    std::shared_ptr<Kinds> kinds_ = std::make_shared<Kinds>();
    std::shared_ptr<media::SystemSounds> sounds_ = std::make_shared<media::SystemSounds>();
    std::shared_ptr<media::HapticRecorder> haptics_ = std::make_shared<media::HapticRecorder>();
    // The scopes must stay below the pointers: members are built in declaration order, so each
    // scope gets a pointer that is already set, and is destroyed before it.
    foundation::Shared<FeedbackManager>::Override kindsScope_{kinds_};
    foundation::Shared<media::SystemSounds>::Override soundsScope_{sounds_};
    foundation::Shared<media::HapticRecorder>::Override hapticsScope_{haptics_};
};

} // namespace quick_actions_testing
