/*
 * Slides the outgoing view down out of its container while the view being returned to goes to full
 * opacity. With a view missing, or without animation, the transition completes at once; otherwise
 * the spring's completion does it.
 */
#include "app/interface-kit/HKDefaultTransitionDismissAnimator.hpp"

#include "platform/ui/Animation.hpp"

void HKDefaultTransitionDismissAnimator::animateTransition(ui::TransitionContext& context) {
    auto container = context.containerView();
    auto from = context.fromView();
    auto to = context.toView();
    if (!container || !from || !to) {
        context.completeTransition(!context.transitionWasCancelled());
        return;
    }
    // The y coordinate alone takes the sheet off screen: in a container 800 high its top ends at
    // 800, whatever its height.
    const ui::Rect target{to->safeAreaInsets().left, container->bounds().height(), to->bounds().width(),
                          to->bounds().height()};
    if (!context.isAnimated()) {
        from->setFrame(target);
        to->setAlpha(1);
        context.completeTransition(!context.transitionWasCancelled());
        return;
    }
    auto* ctx = &context; // the context lives until it completes
    ui::View::animateSpring(
        0.3, 0, 0.9, 0.2, ui::curveEaseOut,
        [from, to, target] {
            from->setFrame(target);
            from->setNeedsLayout(); // its safe area moved with it
            from->layoutIfNeeded();
            to->setAlpha(1);
        },
        [ctx](bool) { ctx->completeTransition(!ctx->transitionWasCancelled()); });
}
