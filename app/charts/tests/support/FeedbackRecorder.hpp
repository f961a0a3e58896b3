#pragma once
// Records the feedback kinds played while it is the shared feedback manager.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/interface-kit/FeedbackManager.hpp"

namespace charts_testing {

struct FeedbackRecorder : FeedbackManager {
    FeedbackRecorder() : FeedbackManager(false) {}
    void play(std::uint8_t kind) override { kinds.push_back(kind); }
    std::vector<int> kinds;
};

// Installs a recorder for its lifetime.
struct RecordedFeedback {
    std::shared_ptr<FeedbackRecorder> recorder = std::make_shared<FeedbackRecorder>();
    foundation::Shared<FeedbackManager>::Override scope{recorder};
    std::vector<int>& played() { return recorder->kinds; }
};

} // namespace charts_testing
