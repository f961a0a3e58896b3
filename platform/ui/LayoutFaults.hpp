#pragma once
// What a screen shows wrong: a text cut short (ellipsized, shrunk past its limit, a button's title
// spilling out of it) or cut off by a view that clips it or by the window's edge, and a view drawn
// over a sibling's text or partly over a sibling picture. Texts scrolled out of a scroll view are
// not cut: scrolling shows them. Sweeps over every screen read it.
#include <string>
#include <vector>

#include "platform/ui/Geometry.hpp"

namespace ui {

class Window;

struct LayoutFault {
    enum class Kind { cutShort, cutOff, overlap };
    Kind kind;
    // The text concerned; for an overlap, what lies over what.
    std::string subject;
    // Where, in window coordinates.
    Rect frame;
    // "cut short: Disable Currency Rounding" and the like.
    std::string description() const;
};

// The faults of what the window shows now (laid out first), presented screens included.
std::vector<LayoutFault> layoutFaults(Window& window);

} // namespace ui
