/*
 * Counts finished touches until numberOfTapsRequired is reached, giving up when a finger moves too
 * far or the next tap is late. taps_ and timer_ carry the count from one touch to the next, and
 * reset keeps them while a further tap is awaited.
 */
#include "platform/ui/TapGestureRecognizer.hpp"

#include "platform/ui/View.hpp"

namespace ui {

void TapGestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesBegan(touches);
    // The next tap has begun in time, so the pending timeout must not clear the count.
    if (timer_) foundation::RunLoop::main().cancel(timer_), timer_ = 0;
}

void TapGestureRecognizer::touchesMoved(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesMoved(touches);
    if (state() == GestureState::possible && !touches.empty() &&
        distance(touches.front().windowLocation, startLocation_) > 10)
        setState(GestureState::failed);
}

void TapGestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
    GestureRecognizer::touchesEnded(touches);
    if (state() != GestureState::possible) return;
    // For a double tap, the first end makes taps_ 1 and starts the timer; the second makes it 2
    // and ends the gesture.
    if (++taps_ >= numberOfTapsRequired) {
        setState(GestureState::ended);
        return;
    }
    // Wait for the next tap; fail when it does not come in time.
    std::weak_ptr<GestureRecognizer> weak = shared_from_this();
    timer_ = foundation::RunLoop::main().postAfter(0.35, [weak] {
        if (auto self = std::static_pointer_cast<TapGestureRecognizer>(weak.lock())) {
            // Cleared first, so that reset takes its full path and does not see a wait in
            // progress.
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

} // namespace ui
