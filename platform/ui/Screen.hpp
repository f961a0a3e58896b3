#pragma once
// The screen of the current device profile: its bounds in points and its scale.
#include "platform/ui/Geometry.hpp"

namespace ui {

struct Screen {
    Rect bounds;
    double scale = 2;
    static Screen main();
};

} // namespace ui
