#pragma once
// An impact haptic of a style, at full or a given intensity (recorded in the HapticLog).
namespace ui {

class ImpactFeedbackGenerator {
  public:
    enum class Style { light, medium, heavy, soft, rigid };
    explicit ImpactFeedbackGenerator(Style style = Style::medium) : style_(style) {}
    void prepare() {}
    void impactOccurred();
    void impactOccurred(double intensity);

  private:
    Style style_;
};

} // namespace ui
