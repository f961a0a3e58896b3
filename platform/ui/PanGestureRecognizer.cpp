/*
 * Follows the first touch in window coordinates, begins once it has moved far enough along an
 * allowed axis, and reports changes until the finger lifts. Translation is computed on demand from
 * the start point, the current touch and an offset, while velocity is stored at each move.
 */
#include "platform/ui/PanGestureRecognizer.hpp"

#include <cmath>

#include "platform/ui/View.hpp"

namespace ui {

Point PanGestureRecognizer::translation(const View* in) const {
    if (touches_.empty()) return offset_;
    Point now = touches_.front().windowLocation;
    Point t{now.x - startLocation_.x + offset_.x, now.y - startLocation_.y + offset_.y};
    if (!in) return t;
    // Converting two points and subtracting them cancels the view's position and leaves only its
    // scale and rotation.
    Point a = in->convertPointFrom({0, 0}, nullptr), b = in->convertPointFrom(t, nullptr);
    return {b.x - a.x, b.y - a.y};
}

void PanGestureRecognizer::setTranslation(Point translation, const View*) {
    Point now = touches_.empty() ? startLocation_ : touches_.front().windowLocation;
    // Picks the offset that makes translation() return the given value now, in window coordinates.
    // After a move of 30, setting 0 stores -30, and 5 more points then read as 5.
    offset_ = {translation.x - (now.x - startLocation_.x), translation.y - (now.y - startLocation_.y)};
}

Point PanGestureRecognizer::velocity(const View*) const {
    return velocity_;
}

void PanGestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesBegan(touches);
    offset_ = {};
    velocity_ = {};
    lastTime_ = startTime_;
}

void PanGestureRecognizer::touchesMoved(const std::vector<Touch>& touches) {
    // Read before the base class gets the new touches, since the velocity needs the previous
    // position.
    Point before = touches_.empty() ? startLocation_ : touches_.front().windowLocation;
    GestureRecognizer::touchesMoved(touches);
    if (touches.empty()) return;
    double t = now();
    Point p = touches.front().windowLocation;
    double dt = t - lastTime_;
    // Two moves at the same time keep the last velocity instead of dividing by zero.
    if (dt > 0) velocity_ = {(p.x - before.x) / dt, (p.y - before.y) / dt};
    lastTime_ = t;
    if (state() == GestureState::possible) {
        if (distance(p, startLocation_) < minimumDistance) return;
        // A move of 12 across and 5 down counts as horizontal; an exact diagonal counts as
        // vertical.
        const unsigned along =
            std::abs(p.x - startLocation_.x) > std::abs(p.y - startLocation_.y) ? horizontal : vertical;
        setState(!allowedAxes || (allowedAxes() & along) ? GestureState::began : GestureState::failed);
    } else if (state() == GestureState::began || state() == GestureState::changed) {
        setState(GestureState::changed);
    }
}

void PanGestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesEnded(touches);
    if (state() == GestureState::began || state() == GestureState::changed)
        setState(GestureState::ended);
    else if (state() == GestureState::possible)
        setState(GestureState::failed);
}

} // namespace ui
