/*
 * Brings one controller's view on or off screen by fading its alpha or sliding its frame, and
 * tells the transition context when the animation ends. The presenting flag picks both the
 * controller that moves and the state it ends in, so one routine serves both directions.
 */
#include "platform/ui/ModalTransitionAnimator.hpp"

#include <memory>
#include <vector>

#include "platform/ui/Animation.hpp"
#include "platform/ui/PopoverPresentationController.hpp"
#include "platform/ui/ViewController.hpp"

namespace ui {

void ModalTransitionAnimator::animateTransition(TransitionContext& ctx) {
    auto vc = presenting_ ? ctx.toViewController() : ctx.fromViewController();
    auto view = vc->view();
    Rect final = ctx.finalFrame(*vc);
    Rect container = ctx.containerView()->bounds();
    // Puts the top edge on the container's bottom edge: with a container 800 high and a final top
    // of 100, the view moves down by 700.
    Rect offscreen = final.offsetBy(0, container.height() - final.minY());
    // The completion blocks keep this plain pointer, so the context must live until the animation
    // has ended.
    auto* context = &ctx;
    if (fade_) {
        // A popover's arrow and chrome fade with it.
        std::vector<std::shared_ptr<View>> fading{view};
        if (auto popover =
                std::dynamic_pointer_cast<PopoverPresentationController>(vc->presentationController()))
            for (const auto& part : {popover->arrowView(), popover->chromeView()})
                if (part) fading.push_back(part);
        if (presenting_)
            for (auto& v : fading)
                v->setAlpha(0);
        View::animate(
            transitionDuration(ctx),
            [fading, this] {
                for (auto& v : fading)
                    v->setAlpha(presenting_ ? 1 : 0);
            },
            [context](bool) { context->completeTransition(true); });
    } else {
        if (presenting_) view->setFrame(offscreen);
        View::animate(
            transitionDuration(ctx), 0, curveEaseOut,
            [view, this, final, offscreen] { view->setFrame(presenting_ ? final : offscreen); },
            [context](bool) { context->completeTransition(true); });
    }
}

} // namespace ui
