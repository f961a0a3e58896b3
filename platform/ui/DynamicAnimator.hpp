#pragma once
// Physics for a few views: gravity pulls, collisions bounce them off the reference view's edges and
// wall segments, items may spin. Steps at 60 Hz on the run loop until everything rests. Items
// collide as their unrotated bounds around their centre.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/DynamicBehavior.hpp"
#include "platform/ui/Geometry.hpp"

namespace ui {

class CollisionBehavior;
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
        Point previous; // centre before this step's move
        double angularVelocity = 0, angle = 0;
        double elasticity = 0, resistance = 0;
        bool rotates = true;
    };
    void collideWithBounds(CollisionBehavior& collision, const Rect& bounds);
    void collideWithWalls(CollisionBehavior& collision);
    std::deque<Body> bodies_; // references stay valid as bodies are added
    Body& body(View* v);
    foundation::TimerId timer_ = 0;
    double elapsed_ = 0;
    int restingSteps_ = 0;
};

} // namespace ui
