#pragma once
// Slides the sheet up from below the screen in 0.4 s (a spring of damping 0.8) to the card (568
// points high, reaching 15 points below the screen) or, with the full-height preference, to the
// container's height; plays the open feedback.
#include "platform/ui/ViewController.hpp"

class HKDefaultTransitionPresentAnimator : public ui::ViewControllerAnimatedTransitioning {
  public:
    HKDefaultTransitionPresentAnimator(double heightFactorForPortrait, double heightFactorForLandscape)
        : heightFactorForPortrait_(heightFactorForPortrait),
          heightFactorForLandscape_(heightFactorForLandscape) {}

    // Carried from the transition manager; the sheet's geometry does not use them.
    double heightFactorForPortrait() const { return heightFactorForPortrait_; }
    double heightFactorForLandscape() const { return heightFactorForLandscape_; }

    // The sheet's frame in a container: card or full height by the stored preference.
    static ui::Rect finalFrame(const ui::View& container, const ui::EdgeInsets& presenterSafeArea);

    double transitionDuration(const ui::TransitionContext&) override { return 0.4; }
    void animateTransition(ui::TransitionContext& context) override;

  private:
    double heightFactorForPortrait_;
    double heightFactorForLandscape_;
};
