#pragma once
// A finger on the screen: its phase, where it is and was (window coordinates), its view and taps.
#include <memory>

#include "platform/graphics/Geometry.hpp"

namespace ui {

class View;

enum class TouchPhase { began, moved, stationary, ended, cancelled };

struct Touch {
    int identifier = 0;
    TouchPhase phase = TouchPhase::began;
    graphics::Point windowLocation;
    graphics::Point previousWindowLocation;
    std::weak_ptr<View> view;
    int tapCount = 1;
    double timestamp = 0;
    // The location in `view`'s coordinates (the window's when null).
    graphics::Point location(const View* in) const;
    graphics::Point previousLocation(const View* in) const;
};

} // namespace ui
