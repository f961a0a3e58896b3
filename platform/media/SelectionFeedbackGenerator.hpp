#pragma once
// Selection-change haptics, recorded by the HapticRecorder.
namespace media {

class SelectionFeedbackGenerator {
  public:
    void prepare();
    void selectionChanged();
};

} // namespace media
