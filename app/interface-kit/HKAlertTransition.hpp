#pragma once
// The alert sheet's own transitions: in, it rises from below the screen over a backdrop darkening to
// 90 % black (the header view, when given a start rectangle, flies in from there); out, it drops
// below the screen as the backdrop clears (the header flies to its final rectangle).
#include "platform/ui/ViewController.hpp"

class HKAlertTransition : public ui::ViewControllerAnimatedTransitioning {
  public:
    HKAlertTransition(double duration, bool isPresenting)
        : duration_(duration), isPresenting_(isPresenting) {}

    double duration() const { return duration_; }
    bool isPresenting() const { return isPresenting_; }

    double transitionDuration(const ui::TransitionContext&) override { return duration_; }
    void animateTransition(ui::TransitionContext& context) override;

  private:
    void present(ui::TransitionContext& context);
    void dismiss(ui::TransitionContext& context);

    double duration_;
    bool isPresenting_;
};
