/*
 * Turns a drag that starts at distance zero into a press, and redraws the style's body from the
 * pressed state.
 */
#include "packages/widget-components/StyledButton.hpp"

#include <cmath>

#include "platform/declarative/Gesture.hpp"

declarative::AnyView StyledButton::body(const declarative::Environment&) const {
    auto pressed = isPressed_;
    auto action = action_;
    auto within = [](const declarative::DragGestureValue& v) {
        // Straight-line distance: a move of 30 by 30 (42.4) is within reach, 40 by 20 (44.7) is
        // not.
        return std::hypot(v.translation.width, v.translation.height) <= reach;
    };
    declarative::DragGesture press(0);
    press.onChanged([pressed, within](const declarative::DragGestureValue& v) { pressed.set(within(v)); })
        .onEnded([pressed, action, within](const declarative::DragGestureValue& v) {
            // Released before the action runs, so the action already finds the button unpressed.
            pressed.set(false);
            if (within(v) && action) action();
        });
    return makeBody_(ButtonStyleConfiguration{label_, isPressed_.get()}).gesture(press);
}
