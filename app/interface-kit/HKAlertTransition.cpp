/*
 * Moves the alert sheet on and off screen by animating its frame and the container's background
 * together. animateTransition picks present or dismiss by the direction fixed at construction;
 * each works out the start and end frames, may add a snapshot image standing in for the alert's
 * header, and hands its changes and a completion to run. The sheet has to be in the container and
 * laid out before present can measure where the header will land. Every path ends in
 * completeTransition, which tells the platform that the transition is over.
 */
#include "app/interface-kit/HKAlertTransition.hpp"

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/HKAlertController.hpp"
#include "app/interface-kit/ViewUtilities.hpp"
#include <functional>
#include <utility>
#include <vector>

#include "platform/ui/Animation.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/ViewPropertyAnimator.hpp"

namespace {

// The transition's changes: over `duration` with the animator's timing, or at once when the
// transition is not animated. Either way `done` runs once, after the changes.
void run(ui::TransitionContext& context, const std::shared_ptr<ui::ViewPropertyAnimator>& animator,
         const std::vector<std::function<void()>>& changes, std::function<void()> done) {
    // Unanimated changes are applied in list order and done runs before this returns, so the
    // context may already be complete when the caller gets control back; the animator is then
    // never started.
    if (!context.isAnimated()) {
        ui::View::performWithoutAnimation([&] {
            for (const auto& change : changes)
                change();
        });
        done();
        return;
    }
    for (const auto& change : changes)
        animator->addAnimations(change);
    animator->addCompletion([done = std::move(done)](ui::ViewPropertyAnimator::Position) { done(); });
    animator->startAnimation();
}

} // namespace

void HKAlertTransition::animateTransition(ui::TransitionContext& context) {
    // Without all three views nothing can be moved, but the transition must still be completed or
    // the platform would go on waiting for it.
    if (!context.containerView() || !context.fromView() || !context.toView()) {
        context.completeTransition(!context.transitionWasCancelled());
        return;
    }
    isPresenting_ ? present(context) : dismiss(context);
}

void HKAlertTransition::present(ui::TransitionContext& context) {
    auto container = context.containerView();
    auto from = context.fromView();
    auto to = context.toView();
    auto alert = std::dynamic_pointer_cast<HKAlertController>(context.toViewController());
    to->setAlpha(0);
    container->addSubview(to);

    // The insets come from the view already on screen, as the sheet is yet to be placed. With
    // insets of 44 on both sides of an 800-wide container, the sheet gets x 44 and width 712.
    const ui::EdgeInsets safe = from->safeAreaInsets();
    const ui::Rect final{safe.left, 0, container->bounds().width() - safe.left - safe.right,
                         container->frame().height()};
    to->setFrame(ui::Rect{final.minX(), from->frame().height(), final.width(), final.height()});
    to->setNeedsLayout(); // its safe area moved with it
    to->layoutIfNeeded();

    // The header's snapshot flies from where the caller said it starts.
    std::shared_ptr<ui::ImageView> flying;
    std::shared_ptr<ui::View> header = alert ? alert->alertHeaderView() : nullptr;
    // Measured while the sheet is still below the screen, then shifted by its coming rise: with a
    // from view 800 high the offset is 0 - 800, so a header now at y 1150 lands at 350.
    ui::Rect headerFinal;
    if (header && alert->sourceHeaderStartRect()) {
        if (auto image = snapshotImage(*header)) {
            flying = ui::make<ui::ImageView>(image);
            flying->setFrame(container->convertRectFrom(*alert->sourceHeaderStartRect(), from.get()));
            container->addSubview(flying);
            container->bringSubviewToFront(flying.get());
            // Hidden once its image exists, so that the header does not show twice during the
            // flight; the completion shows it again.
            header->setHidden(true);
            // Where the header stands once the sheet has risen.
            headerFinal = container->convertRectFrom(header->bounds(), header.get())
                              .offsetBy(0, final.minY() - to->frame().minY());
        }
    }
    container->setBackgroundColor(graphics::Color::black(0));
    to->setAlpha(1);

    FeedbackManager::shared().play(8);
    auto* ctx = &context; // the context lives until it completes
    std::vector<std::function<void()>> changes{[to, container, final] {
        to->setFrame(final);
        to->setNeedsLayout(); // its safe area moved with it
        to->layoutIfNeeded();
        container->setBackgroundColor(graphics::Color::black(0.9));
    }};
    if (flying) changes.push_back([flying, headerFinal] { flying->setFrame(headerFinal); });
    // The platform's cubic (0.7, 0) (0.3, 1) is an ease in and out.
    run(context, std::make_shared<ui::ViewPropertyAnimator>(duration_, ui::curveEaseInOut), changes,
        [ctx, flying, header] {
            ctx->completeTransition(!ctx->transitionWasCancelled());
            // flying is set only where header is non-null, so header needs no check of its own.
            if (flying) {
                flying->removeFromSuperview();
                header->setHidden(false);
            }
        });
}

void HKAlertTransition::dismiss(ui::TransitionContext& context) {
    auto container = context.containerView();
    auto from = context.fromView();
    auto to = context.toView();
    auto alert = std::dynamic_pointer_cast<HKAlertController>(context.fromViewController());

    std::shared_ptr<ui::ImageView> flying;
    ui::Rect headerTarget;
    // With no final rectangle the header just goes down with the sheet. The rectangle is in the
    // coordinates of the view being returned to, hence the conversion to the container's.
    if (auto header = alert ? alert->alertHeaderView() : nullptr; header && alert->sourceHeaderFinalRect()) {
        flying = snapshotView(*header);
        if (flying) {
            flying->setFrame(container->convertRectFrom(header->bounds(), header.get()));
            container->addSubview(flying);
            headerTarget = container->convertRectFrom(*alert->sourceHeaderFinalRect(), to.get());
            header->setHidden(true);
        }
    }
    const ui::Rect target{to->safeAreaInsets().left, container->bounds().height(), to->bounds().width(),
                          to->bounds().height()};
    auto* ctx = &context; // the context lives until it completes
    run(context, std::make_shared<ui::ViewPropertyAnimator>(duration_, 0.95), {[=] {
            if (flying) flying->setFrame(headerTarget);
            from->setFrame(target);
            from->setNeedsLayout(); // its safe area moved with it
            from->layoutIfNeeded();
            container->setBackgroundColor(graphics::Color::black(0));
        }},
        [ctx, flying] {
            if (flying) flying->removeFromSuperview();
            ctx->completeTransition(!ctx->transitionWasCancelled());
        });
}
