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
    // The presenting controller sets the transition up.
    friend class ViewController;
    std::shared_ptr<View> container_;
    std::shared_ptr<ViewController> from_, to_;
    Rect toFinal_, fromInitial_, fromFinal_;
    bool animated_ = false;
    bool cancelled_ = false;
    bool completed_ = false;
    std::function<void(bool)> onComplete_;
};

} // namespace ui
