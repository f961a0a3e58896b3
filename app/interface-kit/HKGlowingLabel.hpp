#pragma once
// A label drawn with a coloured glow around its text: the text's shape blurred by glowSize in
// blurColor, then the text filled and outlined.
#include "platform/ui/Controls.hpp"

class HKGlowingLabel : public ui::Label {
  public:
    using ui::Label::Label;

    graphics::Color blurColor() const { return blurColor_; }
    void setBlurColor(graphics::Color c);
    double glowSize() const { return glowSize_; }
    void setGlowSize(double size);

    void drawText(graphics::GraphicsContext& ctx, const ui::Rect& rect) override;

  private:
    // A bright green at 70 %.
    graphics::Color blurColor_{104.0 / 255, 248.0 / 255, 0, 0.7};
    double glowSize_ = 25;
};
