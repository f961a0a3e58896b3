#pragma once
// Taps: a number of taps close together in time and place.
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/GestureRecognizer.hpp"

namespace ui {

class TapGestureRecognizer : public GestureRecognizer {
  public:
    using GestureRecognizer::GestureRecognizer;
    int numberOfTapsRequired = 1;
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void reset() override;

  private:
    int taps_ = 0;
    foundation::TimerId timer_ = 0;
};

} // namespace ui
