/*
 * Lets an object supply the pieces of a custom presentation, with each request optional. The three
 * request methods return null unless overridden, and respondsTo denies every operation until an
 * implementer overrides it. answeredBy works out from the concrete class which requests are
 * overridden, so respondsTo can be answered without a hand-kept list.
 */
#pragma once
// What a custom presentation asks its transitioning delegate: the presentation controller and
// the animators of presentation and dismissal.
#include <memory>

#include "platform/foundation/OpSet.hpp"

namespace ui {

class PresentationController;
class ViewController;
class ViewControllerAnimatedTransitioning;

class ViewControllerTransitioningDelegate {
  public:
    // One enumerator for each optional method below. A new optional method needs an enumerator
    // here and a line in answeredBy, or respondsTo cannot report it.
    enum class Op {
        presentationController,
        animationControllerForPresented,
        animationControllerForDismissed
    };
    virtual ~ViewControllerTransitioningDelegate() = default;
    // Implementers answer respondsTo with answeredBy<Self>().contains(op).
    virtual bool respondsTo(Op) const { return false; }
    // The optional operations the implementing class D overrides.
    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        // D must be the concrete class: naming a base would miss the overrides made further down.
        return foundation::OpSet<Op>{}
            .with(Op::presentationController,
                  FOUNDATION_OVERRIDES(D, ViewControllerTransitioningDelegate, presentationController))
            .with(
                Op::animationControllerForPresented,
                FOUNDATION_OVERRIDES(D, ViewControllerTransitioningDelegate, animationControllerForPresented))
            .with(Op::animationControllerForDismissed,
                  FOUNDATION_OVERRIDES(D, ViewControllerTransitioningDelegate,
                                       animationControllerForDismissed));
    }
    virtual std::shared_ptr<PresentationController>
    presentationController(std::shared_ptr<ViewController> presented,
                           std::shared_ptr<ViewController> presenting,
                           std::shared_ptr<ViewController> /*source*/) {
        (void)presented, (void)presenting;
        // Null is the same answer an implementer gives when it has nothing to supply, so a caller
        // has to handle it even after respondsTo said yes.
        return nullptr;
    }
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning>
    animationControllerForPresented(std::shared_ptr<ViewController>, std::shared_ptr<ViewController>,
                                    std::shared_ptr<ViewController>) {
        return nullptr;
    }
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning>
    animationControllerForDismissed(std::shared_ptr<ViewController>) {
        return nullptr;
    }
};

} // namespace ui
