#pragma once
// A drag: continuous once the finger moved far enough, with translation and velocity.
#include <functional>

#include "platform/ui/GestureRecognizer.hpp"

namespace ui {

class PanGestureRecognizer : public GestureRecognizer {
  public:
    using GestureRecognizer::GestureRecognizer;
    double minimumDistance = 10;
    // The directions the pan may begin in, asked when the finger has moved far enough: a mostly
    // horizontal move fails a pan that answers only vertical, and the other way round. Both when
    // unset.
    enum Axis : unsigned { horizontal = 1, vertical = 2 };
    std::function<unsigned()> allowedAxes;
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
