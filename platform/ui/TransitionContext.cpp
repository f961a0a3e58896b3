/*
 * Carries one presentation or dismissal from start to finish and answers the animator's questions
 * about its frames and views. begin stores a strong pointer to the context inside itself, and
 * completeTransition takes it out again, so a context stays in memory until someone completes it.
 */
#include "platform/ui/TransitionContext.hpp"

#include <utility>

#include "platform/ui/ViewController.hpp"

namespace ui {

TransitionContext::TransitionContext(Setup setup)
    : container_(std::move(setup.container)), from_(std::move(setup.from)), to_(std::move(setup.to)),
      toFinal_(setup.toFinal), fromInitial_(setup.fromInitial), animated_(setup.animated),
      onComplete_(std::move(setup.onComplete)) {}

std::shared_ptr<TransitionContext> TransitionContext::begin(Setup setup) {
    std::shared_ptr<TransitionContext> context(new TransitionContext(std::move(setup)));
    context->self_ = context;
    return context;
}

Rect TransitionContext::finalFrame(const ViewController& vc) const {
    // An empty toFinal_ means the incoming controller fills the container; without a container the
    // empty rectangle is returned.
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
    auto keep = std::move(self_); // lives to the end of this call
    completed_ = true;
    // Both flags are set before the handler runs, so it can read transitionWasCancelled(), and a
    // nested call returns at the first line.
    cancelled_ = !didComplete;
    // Released before it runs: what it holds may hold this context.
    auto done = std::move(onComplete_);
    onComplete_ = nullptr;
    if (done) done(didComplete);
}

std::shared_ptr<View> TransitionContext::fromView() const {
    return from_ ? from_->viewIfLoaded() : nullptr;
}

std::shared_ptr<View> TransitionContext::toView() const {
    return to_ ? to_->viewIfLoaded() : nullptr;
}

} // namespace ui
