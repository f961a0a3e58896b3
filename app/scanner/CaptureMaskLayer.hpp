#pragma once
// A shape layer filled by the even-odd rule: the capture overlay's mask, a rectangle of the whole
// overlay with the rounded capture window inside it, so the window stays clear and the rest dims.
#include "platform/ui/ShapeLayer.hpp"

class CaptureMaskLayer : public ui::ShapeLayer {
  public:
    bool isEvenOdd() const { return evenOdd_; }
    void setEvenOdd(bool e) {
        evenOdd_ = e;
        changed();
    }
    void drawContent(graphics::GraphicsContext& ctx) const override;

  private:
    bool evenOdd_ = true;
};
