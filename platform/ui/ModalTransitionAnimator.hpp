#pragma once
// The animator of presentations and dismissals without a custom one: slides the view up from the
// bottom (sheets, full screen) or fades it (popovers with their arrow, cross dissolve).
#include "platform/ui/ViewControllerAnimatedTransitioning.hpp"

namespace ui {

class ModalTransitionAnimator : public ViewControllerAnimatedTransitioning {
  public:
    ModalTransitionAnimator(bool presenting, bool fade) : presenting_(presenting), fade_(fade) {}
    double transitionDuration(const TransitionContext&) override { return fade_ ? 0.2 : 0.35; }
    void animateTransition(TransitionContext& ctx) override;

  private:
    bool presenting_;
    bool fade_;
};

} // namespace ui
