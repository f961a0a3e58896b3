#pragma once
// A quick stroke in one of the allowed directions.
#include "platform/ui/GestureRecognizer.hpp"

namespace ui {

enum SwipeDirection : unsigned { swipeRight = 1, swipeLeft = 2, swipeUp = 4, swipeDown = 8 };

class SwipeGestureRecognizer : public GestureRecognizer {
  public:
    using GestureRecognizer::GestureRecognizer;
    unsigned direction = swipeRight;
    double minimumDistance = 50;
    double maximumDuration = 0.6;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
};

} // namespace ui
