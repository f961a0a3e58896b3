#pragma once
// Impact haptics of a style, recorded by the HapticRecorder.
namespace media {

enum class ImpactFeedbackStyle { light = 0, medium = 1, heavy = 2, soft = 3, rigid = 4 };

class ImpactFeedbackGenerator {
  public:
    explicit ImpactFeedbackGenerator(ImpactFeedbackStyle style) : style_(style) {}
    void prepare();
    void impactOccurred();
    ImpactFeedbackStyle style() const { return style_; }

  private:
    ImpactFeedbackStyle style_;
};

} // namespace media
