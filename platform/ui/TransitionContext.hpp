#pragma once
// The two controllers and the container of a presentation or dismissal, handed to animators.
#include <functional>
#include <memory>

#include "platform/ui/Geometry.hpp"

namespace ui {

class View;
class ViewController;

class TransitionContext {
  public:
    // What the presenting controller sets up: the controllers, the container, the frames it knows
    // and what runs once the animator completes the transition.
    struct Setup {
        std::shared_ptr<View> container;
        std::shared_ptr<ViewController> from, to;
        bool animated = false;
        Rect toFinal, fromInitial;
        std::function<void(bool)> onComplete;
    };
    // A context keeps itself until its transition completes: animators hold it by reference.
    static std::shared_ptr<TransitionContext> begin(Setup setup);

    std::shared_ptr<View> containerView() const { return container_; }
    std::shared_ptr<ViewController> fromViewController() const { return from_; }
    std::shared_ptr<ViewController> toViewController() const { return to_; }
    std::shared_ptr<View> fromView() const;
    std::shared_ptr<View> toView() const;
    Rect finalFrame(const ViewController& vc) const;
    Rect initialFrame(const ViewController& vc) const;
    bool isAnimated() const { return animated_; }
    bool transitionWasCancelled() const { return cancelled_; }
    void completeTransition(bool didComplete);

  private:
    explicit TransitionContext(Setup setup);
    std::shared_ptr<TransitionContext> self_;
    std::shared_ptr<View> container_;
    std::shared_ptr<ViewController> from_, to_;
    Rect toFinal_, fromInitial_, fromFinal_;
    bool animated_ = false;
    bool cancelled_ = false;
    bool completed_ = false;
    std::function<void(bool)> onComplete_;
};

} // namespace ui
