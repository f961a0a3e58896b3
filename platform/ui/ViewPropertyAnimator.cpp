/*
 * Collects animation and completion blocks and hands them to View's animation calls as one block
 * of each kind. Starting makes the animator active, and the end of the animation makes it inactive
 * again before the completions run. A generation number ties each completion to its start, so a
 * stopped run stays silent.
 */
#include "platform/ui/ViewPropertyAnimator.hpp"

#include "platform/ui/View.hpp"

namespace ui {

ViewPropertyAnimator::ViewPropertyAnimator(double duration, unsigned curve, std::function<void()> animations)
    : duration_(duration), curve_(curve) {
    if (animations) animations_.push_back(std::move(animations));
}

ViewPropertyAnimator::ViewPropertyAnimator(double duration, double dampingRatio,
                                           std::function<void()> animations)
    : duration_(duration), damping_(dampingRatio) {
    if (animations) animations_.push_back(std::move(animations));
}

void ViewPropertyAnimator::addAnimations(std::function<void()> animations) {
    if (!animations) return;
    if (state_ == State::active) {
        // Joins the running animation for the rest of its time.
        View::animate(duration_, 0, curve_, animations);
        return;
    }
    animations_.push_back(std::move(animations));
}

void ViewPropertyAnimator::addCompletion(std::function<void(Position)> completion) {
    if (completion) completions_.push_back(std::move(completion));
}

void ViewPropertyAnimator::startAnimation(double afterDelay) {
    if (state_ != State::inactive) return;
    state_ = State::active;
    // The blocks hold the animator alive while the animation does; it must therefore be owned by a
    // shared_ptr.
    auto self = shared_from_this();
    int generation = ++generation_;
    auto all = [self] {
        // Copied, since a block may change the list while the loop runs.
        auto blocks = self->animations_;
        for (auto& a : blocks)
            a();
    };
    auto done = [self, generation](bool) {
        if (self->generation_ != generation || self->state_ != State::active) return;
        // Set before the completions, so one of them can start the animator again.
        self->state_ = State::inactive;
        auto completions = self->completions_;
        for (auto& c : completions)
            c(Position::end);
    };
    if (damping_)
        View::animateSpring(duration_, afterDelay, *damping_, 0, 0, all, done);
    else
        View::animate(duration_, afterDelay, curve_, all, done);
}

void ViewPropertyAnimator::stopAnimation(bool) {
    state_ = State::stopped;
    ++generation_;
}

} // namespace ui
