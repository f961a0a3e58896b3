/*
 * Moves a presented sheet from just below the presenter's view to its resting frame, which is
 * worked out from the container, the presenter's safe area and the stored full-screen preference.
 * The view is first laid out at its starting place, then either put straight into the final frame
 * or sprung there. Every path ends in completeTransition, at once or from the animator's
 * completion.
 */
#include "app/interface-kit/HKDefaultTransitionPresentAnimator.hpp"

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/ui/Animation.hpp"

ui::Rect HKDefaultTransitionPresentAnimator::finalFrame(const ui::View& container,
                                                        const ui::EdgeInsets& safe) {
    const double containerHeight = container.bounds().height();
    const double height = UserDefaultsManager::isShowModalFullscreen() ? containerHeight : smallScreenHeight;
    // In an 812-point container the card's top is 15 + 812 − 568 = 259 and its bottom 827. Full
    // height gives 0, which animateTransition tests for.
    const double top = (height == containerHeight ? 0 : 15) + container.frame().height() - height;
    return ui::Rect{safe.left, top, container.bounds().width() - safe.left - safe.right, height};
}

void HKDefaultTransitionPresentAnimator::animateTransition(ui::TransitionContext& context) {
    auto container = context.containerView();
    auto from = context.fromView();
    auto to = context.toViewController();
    auto toView = context.toView();
    if (!container || !from || !to || !toView) {
        // The transition has to be completed even when there is nothing to animate, or the
        // platform would go on waiting for its end.
        context.completeTransition(!context.transitionWasCancelled());
        return;
    }
    const ui::Rect final = finalFrame(*container, from->safeAreaInsets());
    if (final.minY() == 0)
        if (auto modal = std::dynamic_pointer_cast<HKModalViewContoller>(to)) modal->updateTopBarLayout();
    // The start frame already has the final width and height, so the animation only changes the
    // vertical position.
    toView->setFrame(ui::Rect{final.minX(), from->frame().height(), final.width(), final.height()});
    toView->setNeedsLayout(); // its safe area moved with it
    toView->layoutIfNeeded();
    container->addSubview(toView);
    FeedbackManager::shared().play(8);
    if (!context.isAnimated()) {
        toView->setFrame(final);
        toView->setNeedsLayout(); // its safe area moved with it
        toView->layoutIfNeeded();
        context.completeTransition(!context.transitionWasCancelled());
        return;
    }
    auto* ctx = &context; // the context lives until it completes
    auto animator = std::make_shared<ui::ViewPropertyAnimator>(0.4, 0.8, [toView, final] {
        toView->setFrame(final);
        toView->setNeedsLayout(); // its safe area moved with it
        toView->layoutIfNeeded();
    });
    animator->addCompletion([ctx, toView](ui::ViewPropertyAnimator::Position) {
        toView->setNeedsLayout();
        ctx->completeTransition(!ctx->transitionWasCancelled());
    });
    animator->startAnimation();
}
