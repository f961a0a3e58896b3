#include "platform/ui/TransitionContext.hpp"

#include "platform/ui/ViewController.hpp"

namespace ui {

Rect TransitionContext::finalFrame(const ViewController& vc) const {
    if (&vc == to_.get()) return toFinal_.isEmpty() && container_ ? container_->bounds() : toFinal_;
    if (&vc == from_.get()) return fromFinal_;
    return {};
}

Rect TransitionContext::initialFrame(const ViewController& vc) const {
    if (&vc == from_.get()) return fromInitial_;
    return {};
}

void TransitionContext::completeTransition(bool didComplete) {
    if (completed_) return;
    completed_ = true;
    cancelled_ = !didComplete;
    if (onComplete_) {
        auto done = onComplete_;
        done(didComplete);
    }
}

std::shared_ptr<View> TransitionContext::fromView() const {
    return from_ ? from_->viewIfLoaded() : nullptr;
}

std::shared_ptr<View> TransitionContext::toView() const {
    return to_ ? to_->viewIfLoaded() : nullptr;
}

} // namespace ui
