#pragma once
// Stands in for the shared feedback manager while alive and records the kinds played.
#include <memory>
#include <vector>

#include "app/interface-kit/FeedbackManager.hpp"

class KindRecorder : public FeedbackManager {
  public:
    KindRecorder() : FeedbackManager(false) {}
    void play(std::uint8_t kind) override { kinds.push_back(kind); }
    std::vector<int> kinds;
};

class RecordedFeedback {
  public:
    RecordedFeedback() : recorder_(std::make_shared<KindRecorder>()), scope_(recorder_) {}
    std::vector<int>& kinds() { return recorder_->kinds; }

  private:
    std::shared_ptr<KindRecorder> recorder_;
    foundation::Shared<FeedbackManager>::Override scope_;
};
