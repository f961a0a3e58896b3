#pragma once
// A press held still for a while (with a minimum duration of 0, any press from its first touch);
// continuous until the finger lifts.
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/GestureRecognizer.hpp"

namespace ui {

class LongPressGestureRecognizer : public GestureRecognizer {
  public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;
    double minimumPressDuration = 0.5;
    double allowableMovement = 10;
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void reset() override;

  private:
    foundation::TimerId timer_ = 0;
};

} // namespace ui
