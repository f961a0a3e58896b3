#pragma once
// Drops the sheet below the screen: a spring of 0.3 s (damping 0.9, initial velocity 0.2, ease-out),
// though it reports 0.4 s like the present animator.
#include "platform/ui/ViewController.hpp"

class HKDefaultTransitionDismissAnimator : public ui::ViewControllerAnimatedTransitioning {
  public:
    double transitionDuration(const ui::TransitionContext&) override { return 0.4; }
    void animateTransition(ui::TransitionContext& context) override;
};
