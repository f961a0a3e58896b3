#pragma once
// Physics for a few views: gravity pulls, collisions bounce them off the reference view's edges
// and each other's frames. Steps at 60 Hz on the run loop until everything rests.
#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/DynamicBehavior.hpp"
#include "platform/ui/Geometry.hpp"

namespace ui {

class View;

class DynamicAnimator : public std::enable_shared_from_this<DynamicAnimator> {
  public:
    explicit DynamicAnimator(std::shared_ptr<View> referenceView);
    ~DynamicAnimator();
    void addBehavior(std::shared_ptr<DynamicBehavior> behavior);
    void removeBehavior(const DynamicBehavior* behavior);
    void removeAllBehaviors();
    const std::vector<std::shared_ptr<DynamicBehavior>>& behaviors() const { return behaviors_; }
    bool isRunning() const { return timer_ != 0; }
    double elapsedTime() const { return elapsed_; }
    std::function<void()> onPause;
    // One step of `dt` seconds (the timer calls this).
    void step(double dt);

  private:
    void start();
    void stop();
    std::weak_ptr<View> reference_;
    std::vector<std::shared_ptr<DynamicBehavior>> behaviors_;
    struct Body {
        std::weak_ptr<View> view;
        Point velocity;
    };
    std::vector<Body> bodies_;
    Body& body(View* v);
    foundation::TimerId timer_ = 0;
    double elapsed_ = 0;
    int restingSteps_ = 0;
};

} // namespace ui
