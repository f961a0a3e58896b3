#pragma once
// The accessibility settings the app follows besides Bold Text (graphics): Reduce Motion, which
// the host takes from the desktop. While it is on, optional motion (decorative animations that
// start by themselves) is left out. Main thread.
namespace ui::accessibility {

inline constexpr const char* reduceMotionStatusDidChangeNotification =
    "UIAccessibilityReduceMotionStatusDidChangeNotification";

bool isReduceMotionEnabled();
// Posts reduceMotionStatusDidChangeNotification on the default notification centre when it changes.
void setReduceMotionEnabled(bool enabled);

} // namespace ui::accessibility
