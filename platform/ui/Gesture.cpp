/*
 * Turns streams of touches into tap, long press, pan and swipe gestures. The base class tracks the
 * touches, the start point and the start time; each subclass calls the base handler first, then
 * judges the movement or the clock and passes its verdict to setState. That one function applies
 * the delegate's veto and the required failure, stores the state and runs the actions. Tap and
 * long press also use timers on the main run loop. After a gesture has finished, reset must run
 * before the recogniser can recognise again.
 */
#include "platform/ui/Gesture.hpp"

#include <cmath>

#include "platform/foundation/Date.hpp"
#include "platform/ui/View.hpp"

namespace ui {
namespace {
double gestureNow() {
    return foundation::Date::now().timeIntervalSinceReferenceDate;
}
double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

GestureRecognizer::GestureRecognizer(Action action) {
    if (action) actions_.push_back(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

// Disabling in the middle of a gesture reports cancelled to the actions, so they can undo what
// began started. A recogniser still in possible changes only its flag.
void GestureRecognizer::setEnabled(bool e) {
    enabled_ = e;
    if (!e && (state_ == GestureState::began || state_ == GestureState::changed))
        setState(GestureState::cancelled);
}

Point GestureRecognizer::location(const View* in) const {
    // With no touch tracked, the last start point stands in, converted from window coordinates.
    if (touches_.empty()) return in ? in->convertPointFrom(startLocation_, nullptr) : startLocation_;
    return touches_.front().location(in);
}

// The way to a new state that the actions hear about. Only the first step of a gesture is put to
// the delegate and to the required recogniser: began, or ended straight from possible as a tap
// does. A pan that goes from changed to ended is not asked again. A refusal becomes failed, and no
// action runs.
void GestureRecognizer::setState(GestureState s) {
    if (s == GestureState::began || (s == GestureState::ended && state_ == GestureState::possible)) {
        if (auto d = delegate_.lock(); d && d->respondsTo(GestureRecognizerDelegate::Op::shouldBegin) &&
                                       !d->gestureRecognizerShouldBegin(*this)) {
            state_ = GestureState::failed;
            return;
        }
        // The other recogniser blocks this one once it has got anywhere, that is in began,
        // changed, ended or cancelled. While it is possible or failed, this one goes ahead.
        if (auto other = mustFail_.lock();
            other && other->state_ != GestureState::failed && other->state_ != GestureState::possible) {
            state_ = GestureState::failed;
            return;
        }
    }
    // Stored before the actions run, because they read state() to learn what happened.
    state_ = s;
    if (s == GestureState::began || s == GestureState::ended) recognized_ = true;
    if (s == GestureState::failed) return;
    // An action may drop the last outside reference to this recogniser or add another action. The
    // extra reference keeps the object alive through the loop, and the copied list keeps the
    // iteration valid.
    auto keep = shared_from_this();
    auto actions = actions_;
    for (auto& a : actions)
        a(*this);
}

void GestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
    for (const auto& t : touches)
        touches_.push_back(t);
    // A finger that lands later moves the start point and restarts the time for the whole gesture.
    if (!touches.empty()) {
        startLocation_ = touches.front().windowLocation;
        startTime_ = gestureNow();
    }
}

void GestureRecognizer::touchesMoved(const std::vector<Touch>& touches) {
    updateTouches(touches);
}

void GestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
    updateTouches(touches);
}

void GestureRecognizer::updateTouches(const std::vector<Touch>& touches) {
    // Touches are matched by identifier, and unknown ones are ignored. A lifted touch is updated
    // but stays in the list until a reset, so location() still works in the actions of ended.
    for (const auto& t : touches)
        for (auto& mine : touches_)
            if (mine.identifier == t.identifier) mine = t;
}

void GestureRecognizer::touchesCancelled(const std::vector<Touch>&) {
    // Only a gesture that had begun tells its actions; one still in possible fails silently.
    if (state_ == GestureState::began || state_ == GestureState::changed)
        setState(GestureState::cancelled);
    else if (state_ == GestureState::possible)
        state_ = GestureState::failed;
}

void GestureRecognizer::reset() {
    state_ = GestureState::possible;
    recognized_ = false;
    touches_.clear();
}

// Tap ----------------------------------------------------------------------------------------------------

void TapGestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesBegan(touches);
    // The next tap came in time, so the timer that would drop the count is stopped.
    if (timer_) foundation::RunLoop::main().cancel(timer_), timer_ = 0;
}

void TapGestureRecognizer::touchesMoved(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesMoved(touches);
    // Failing here leaves taps_ as it is; the reset that follows clears it, as the state is no
    // longer possible.
    if (state() == GestureState::possible && !touches.empty() &&
        distance(touches.front().windowLocation, startLocation_) > 10)
        setState(GestureState::failed);
}

void TapGestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesEnded(touches);
    if (state() != GestureState::possible) return;
    // With two taps required, the first lift makes taps_ 1 and starts the wait below, and the
    // second makes it 2 and ends the gesture.
    if (++taps_ >= numberOfTapsRequired) {
        setState(GestureState::ended);
        return;
    }
    // Wait for the next tap; fail when it does not come in time.
    std::weak_ptr<GestureRecognizer> weak = shared_from_this();
    // The weak pointer lets the recogniser die while the timer is pending. timer_ is cleared
    // before reset() because a set timer would make reset() keep the count.
    timer_ = foundation::RunLoop::main().postAfter(0.35, [weak] {
        if (auto self = std::static_pointer_cast<TapGestureRecognizer>(weak.lock())) {
            self->timer_ = 0;
            self->reset();
        }
    });
    touches_.clear();
}

void TapGestureRecognizer::reset() {
    if (timer_ && state() == GestureState::possible && taps_ > 0 && taps_ < numberOfTapsRequired) {
        touches_.clear();
        return; // between the taps of a multi-tap
    }
    if (timer_) foundation::RunLoop::main().cancel(timer_), timer_ = 0;
    taps_ = 0;
    GestureRecognizer::reset();
}

// Long press ---------------------------------------------------------------------------------------------

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
    if (timer_) foundation::RunLoop::main().cancel(timer_);
}

void LongPressGestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesBegan(touches);
    std::weak_ptr<GestureRecognizer> weak = shared_from_this();
    // Began comes from this timer and not from a touch, so a finger that lies still is recognised
    // too. The state is checked again on firing, since the touch may have failed meanwhile.
    timer_ = foundation::RunLoop::main().postAfter(minimumPressDuration, [weak] {
        if (auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock())) {
            self->timer_ = 0;
            if (self->state() == GestureState::possible && self->numberOfTouches() > 0)
                self->setState(GestureState::began);
        }
    });
}

void LongPressGestureRecognizer::touchesMoved(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesMoved(touches);
    if (touches.empty()) return;
    if (state() == GestureState::possible) {
        // The movement limit holds only before the press is recognised; afterwards a move of any
        // length reports changed.
        if (distance(touches.front().windowLocation, startLocation_) > allowableMovement)
            setState(GestureState::failed);
    } else if (state() == GestureState::began || state() == GestureState::changed) {
        setState(GestureState::changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesEnded(touches);
    if (timer_) foundation::RunLoop::main().cancel(timer_), timer_ = 0;
    if (state() == GestureState::began || state() == GestureState::changed)
        setState(GestureState::ended);
    else if (state() == GestureState::possible)
        setState(GestureState::failed);
}

void LongPressGestureRecognizer::reset() {
    if (timer_) foundation::RunLoop::main().cancel(timer_), timer_ = 0;
    GestureRecognizer::reset();
}

// Pan ----------------------------------------------------------------------------------------------------

Point PanGestureRecognizer::translation(const View* in) const {
    if (touches_.empty()) return offset_;
    Point now = touches_.front().windowLocation;
    // offset_ corrects the raw distance from the start point, so setTranslation can rebase a
    // running pan.
    Point t{now.x - startLocation_.x + offset_.x, now.y - startLocation_.y + offset_.y};
    if (!in) return t;
    // Converting the origin and the translation and subtracting them removes the view's own
    // position, which must not count as movement.
    Point a = in->convertPointFrom({0, 0}, nullptr), b = in->convertPointFrom(t, nullptr);
    return {b.x - a.x, b.y - a.y};
}

void PanGestureRecognizer::setTranslation(Point translation, const View*) {
    Point now = touches_.empty() ? startLocation_ : touches_.front().windowLocation;
    // With a start at x 100 and the finger at 130, setting 0 stores an offset of -30. A move to
    // 135 then reads 35 - 30 = 5.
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
    // Read before the base call, which overwrites the tracked touch with its new position.
    Point before = touches_.empty() ? startLocation_ : touches_.front().windowLocation;
    GestureRecognizer::touchesMoved(touches);
    if (touches.empty()) return;
    double t = gestureNow();
    Point p = touches.front().windowLocation;
    double dt = t - lastTime_;
    // 6 points in 0.02 seconds give 300 points per second. Two moves at the same instant keep the
    // former velocity and avoid a division by zero.
    if (dt > 0) velocity_ = {(p.x - before.x) / dt, (p.y - before.y) / dt};
    lastTime_ = t;
    if (state() == GestureState::possible) {
        if (distance(p, startLocation_) >= minimumDistance) setState(GestureState::began);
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

// Swipe --------------------------------------------------------------------------------------------------

namespace {
// The longer axis decides, and a tie counts as vertical. With a minimum of 50, a movement of (60,
// 20) is a swipe to the right; y grows downwards.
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
    // Too slow a movement fails at the first move after the time is up.
    if (gestureNow() - startTime_ > maximumDuration) {
        setState(GestureState::failed);
        return;
    }
    Point p = touches.front().windowLocation;
    // The swipe ends as soon as the distance is reached, without waiting for the finger to lift.
    if (swipeMatches(direction, {p.x - startLocation_.x, p.y - startLocation_.y}, minimumDistance))
        setState(GestureState::ended);
}

void SwipeGestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
    // The lift position gets the same test as a move, so a swipe whose last stretch arrives with
    // the lift still counts.
    touchesMoved(touches);
    if (state() == GestureState::possible) setState(GestureState::failed);
}

} // namespace ui
