/*
 * Compares each touch position with where the stroke began, ending recognition once the offset is
 * long enough in an allowed direction and failing it when time runs out or the touch ends first.
 */
#include "platform/ui/SwipeGestureRecognizer.hpp"

#include <cmath>

#include "platform/ui/View.hpp"

namespace ui {

namespace {
// The larger axis decides, and a tie counts as vertical. With a minimum of 50, an offset of (60,
// 20) tests only the swipeRight bit.
bool swipeMatches(unsigned direction, Point d, double minimum) {
    bool horizontal = std::abs(d.x) > std::abs(d.y);
    if (horizontal && std::abs(d.x) >= minimum)
        return d.x > 0 ? (direction & swipeRight) : (direction & swipeLeft);
    if (!horizontal && std::abs(d.y) >= minimum)
        return d.y > 0 ? (direction & swipeDown) : (direction & swipeUp);
    return false;
}
} // namespace

void SwipeGestureRecognizer::touchesMoved(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesMoved(touches);
    if (state() != GestureState::possible || touches.empty()) return;
    if (now() - startTime_ > maximumDuration) {
        setState(GestureState::failed);
        return;
    }
    Point p = touches.front().windowLocation;
    if (swipeMatches(direction, {p.x - startLocation_.x, p.y - startLocation_.y}, minimumDistance))
        setState(GestureState::ended);
}

void SwipeGestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
    // The lift position gets the same test, so a stroke that reaches the distance only there still
    // counts.
    touchesMoved(touches);
    if (state() == GestureState::possible) setState(GestureState::failed);
}

} // namespace ui
