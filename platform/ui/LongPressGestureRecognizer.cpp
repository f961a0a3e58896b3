/*
 * Recognizes a press held for a minimum time. touchesBegan posts a timer on the main run loop, and
 * the gesture begins if the state is still possible when it fires. Later moves report changes and
 * lifting ends the gesture; before that, moving too far or lifting fails it.
 */
#include "platform/ui/LongPressGestureRecognizer.hpp"

#include "platform/ui/View.hpp"

namespace ui {

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
    if (timer_) foundation::RunLoop::main().cancel(timer_);
}

void LongPressGestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesBegan(touches);
    // No wait: the press begins with the touch (a press highlight).
    if (minimumPressDuration <= 0) {
        if (state() == GestureState::possible && numberOfTouches() > 0) setState(GestureState::began);
        return;
    }
    // The weak pointer keeps a pending timer from extending the recognizer's life.
    std::weak_ptr<GestureRecognizer> weak = shared_from_this();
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
        // Measured from the start location, and only until the press begins: with 10 allowed, 10
        // passes and 10.5 fails.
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
    // A timer left pending could begin the next press early, since its callback checks only state
    // and touch count.
    if (timer_) foundation::RunLoop::main().cancel(timer_), timer_ = 0;
    GestureRecognizer::reset();
}

} // namespace ui
