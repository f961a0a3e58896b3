#pragma once
// The keyboard's will-show and will-hide notifications. No on-screen keyboard draws here: a text
// field that becomes first responder announces a keyboard made of its accessory bar (as with a
// hardware keyboard) over the on-screen height a host or test sets (0 by default), along the
// bottom of its window. Posted on the default centre with the field as object; the frame is in
// window coordinates.
#include <memory>
#include <optional>

#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/Geometry.hpp"

namespace ui {

class View;

inline constexpr const char* keyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* keyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* keyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* keyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* keyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

// What a keyboard notification carries; absent entries read as none and 0.
struct KeyboardInfo {
    std::optional<Rect> frameEnd;
    double animationDuration = 0;
    int animationCurve = 0;
};
KeyboardInfo keyboardInfo(const foundation::Notification& notification);

// The height of the keyboard drawn on the screen under the accessory bar (0: a hardware keyboard).
double onScreenKeyboardHeight();
void setOnScreenKeyboardHeight(double height);

// Posts `name` for `field` (nothing when it is in no window): the keyboard's end frame, 0.25 s,
// curve 7.
void postKeyboardNotification(const char* name, View& field, const std::shared_ptr<View>& accessory);

} // namespace ui
