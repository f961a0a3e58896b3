#pragma once
// What a screen shows wrong: a text cut short (ellipsized where it did not choose to give up its
// head or middle, shrunk past its limit, a button's title
// spilling out of it) or cut off by a view that clips it or by the window's edge; a view drawn
// over a sibling's text or partly over a sibling picture; a text, picture or row hidden under a
// view drawn later anywhere on its screen (a bar, a sheet's expand control, a banner); and a
// control a tap cannot reach because another view takes the touch; a screen presented in another
// look (light or dark) than the one it was opened from, a popover's arrow in another colour than
// its card; a symbol the platform has no drawing for. Texts scrolled out of a
// scroll view are not cut, and what a scroll view can still scroll out from under a view is not
// hidden: scrolling shows them. Sweeps over every screen read it.
#include <string>
#include <vector>

#include "platform/ui/Geometry.hpp"

namespace ui {

class Window;

struct LayoutFault {
    enum class Kind { cutShort, cutOff, overlap, hidden, outOfReach, offLook, noDrawing };
    Kind kind;
    // The text concerned; for an overlap, a hidden view or one out of reach, what lies over what.
    std::string subject;
    // Where, in window coordinates.
    Rect frame;
    // "cut short: Disable Currency Rounding" and the like.
    std::string description() const;
};

// The faults of what the window shows now (laid out first), presented screens included. While a
// finger holds a view down, what the hold opened lies over the rest on purpose: nothing is hidden
// or out of reach then.
std::vector<LayoutFault> layoutFaults(Window& window, bool held = false);

} // namespace ui
