#pragma once
// The process's haptic generators, each made on first use and kept: one impact generator per
// style, one notification and one selection generator.
#include <array>
#include <memory>
#include <mutex>

#include "platform/media/ImpactFeedbackGenerator.hpp"
#include "platform/media/NotificationFeedbackGenerator.hpp"
#include "platform/media/SelectionFeedbackGenerator.hpp"

class HapticGenerators {
  public:
    static HapticGenerators& shared();

    // The generator of a raw impact style; null for a style outside the five.
    media::ImpactFeedbackGenerator* impact(int style);
    media::NotificationFeedbackGenerator& notification();
    media::SelectionFeedbackGenerator& selection();

  private:
    std::mutex mutex_;
    std::array<std::unique_ptr<media::ImpactFeedbackGenerator>, 5> impact_;
    std::unique_ptr<media::NotificationFeedbackGenerator> notification_;
    std::unique_ptr<media::SelectionFeedbackGenerator> selection_;
};
