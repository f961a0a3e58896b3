#pragma once
// An animator of a custom presentation or dismissal.
#include "platform/ui/TransitionContext.hpp"

namespace ui {

class ViewControllerAnimatedTransitioning {
  public:
    virtual ~ViewControllerAnimatedTransitioning() = default;
    virtual double transitionDuration(const TransitionContext& context) = 0;
    virtual void animateTransition(TransitionContext& context) = 0;
    virtual void animationEnded(bool /*completed*/) {}
};

} // namespace ui
