#pragma once
// A drag: continuous once the finger moved far enough, with translation and velocity.
#include "platform/ui/GestureRecognizer.hpp"

namespace ui {

class PanGestureRecognizer : public GestureRecognizer {
  public:
    using GestureRecognizer::GestureRecognizer;
    double minimumDistance = 10;
    // Movement since the pan began, in `in`'s coordinates (the window's when null).
    Point translation(const View* in) const;
    void setTranslation(Point translation, const View* in);
    // Points per second over the last move.
    Point velocity(const View* in) const;
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;

  private:
    Point offset_;
    Point velocity_;
    double lastTime_ = 0;
};

} // namespace ui
