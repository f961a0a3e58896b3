#pragma once
// Animations on the run-loop clock: property animations recorded by View::animate and friends,
// curves and springs, and a small dynamic animator (gravity, collisions) for falling items.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/View.hpp"

namespace ui {

enum AnimationOptions : unsigned {
    animationNone = 0,
    layoutSubviewsOption = 1 << 0,
    allowUserInteraction = 1 << 1,
    beginFromCurrentState = 1 << 2,
    repeatOption = 1 << 3,
    autoreverse = 1 << 4,
    curveEaseInOut = 0 << 16,
    curveEaseIn = 1 << 16,
    curveEaseOut = 2 << 16,
    curveLinear = 3 << 16,
    transitionNone = 0 << 20,
    transitionFlipFromLeft = 1 << 20,
    transitionFlipFromRight = 2 << 20,
    transitionCurlUp = 3 << 20,
    transitionCurlDown = 4 << 20,
    transitionCrossDissolve = 5 << 20,
    transitionFlipFromTop = 6 << 20,
    transitionFlipFromBottom = 7 << 20,
};

enum class AnimatedProperty { center, bounds, alpha, transform, backgroundColor };

namespace animation {
using Values = std::array<double, 6>;
// True inside an animation block.
bool recording();
// Called by the setters with the value before and after the set.
void record(View* view, AnimatedProperty property, const Values& from, const Values& to);
std::optional<Values> presentation(const View* view, AnimatedProperty property);
void removeAll(const View* view);
// Animations that have not ended yet.
std::size_t runningCount();
} // namespace animation

// A property animator: animations added before or after it starts run together with one timing
// (a curve, or a spring's damping ratio); completions get the end position.
class ViewPropertyAnimator : public std::enable_shared_from_this<ViewPropertyAnimator> {
  public:
    enum class Position { end, start, current };
    enum class State { inactive, active, stopped };
    ViewPropertyAnimator(double duration, unsigned curve, std::function<void()> animations = {});
    ViewPropertyAnimator(double duration, double dampingRatio, std::function<void()> animations = {});
    void addAnimations(std::function<void()> animations);
    void addCompletion(std::function<void(Position)> completion);
    void startAnimation(double afterDelay = 0);
    // Stops where it is; the completions do not run.
    void stopAnimation(bool withoutFinishing);
    State state() const { return state_; }
    bool isRunning() const { return state_ == State::active; }
    double duration() const { return duration_; }

  private:
    double duration_;
    unsigned curve_ = curveEaseInOut;
    std::optional<double> damping_;
    std::vector<std::function<void()>> animations_;
    std::vector<std::function<void(Position)>> completions_;
    std::vector<View*> touched_;
    State state_ = State::inactive;
    int generation_ = 0;
};

// Physics for a few views: gravity pulls, collisions bounce them off the reference view's edges
// and each other's frames. Steps at 60 Hz on the run loop until everything rests.
class DynamicBehavior {
  public:
    virtual ~DynamicBehavior() = default;
    void addItem(std::shared_ptr<View> item) { items_.push_back(std::move(item)); }
    void removeItem(const View* item);
    const std::vector<std::shared_ptr<View>>& items() const { return items_; }

  protected:
    std::vector<std::shared_ptr<View>> items_;
};

class GravityBehavior : public DynamicBehavior {
  public:
    explicit GravityBehavior(std::vector<std::shared_ptr<View>> items = {}) { items_ = std::move(items); }
    // 1.0 = 1000 points per second squared, straight down.
    double magnitude = 1.0;
    double angle = M_PI / 2;
};

class CollisionBehavior : public DynamicBehavior {
  public:
    explicit CollisionBehavior(std::vector<std::shared_ptr<View>> items = {}) { items_ = std::move(items); }
    bool translatesReferenceBoundsIntoBoundary = false;
    std::vector<std::pair<Point, Point>> boundaries; // extra walls as segments
    std::function<void(View*)> onBoundaryContact;
};

class DynamicItemBehavior : public DynamicBehavior {
  public:
    explicit DynamicItemBehavior(std::vector<std::shared_ptr<View>> items = {}) { items_ = std::move(items); }
    double elasticity = 0; // 0 dead, 1 perfect bounce
    double friction = 0;
    double resistance = 0;
    bool allowsRotation = true;
    void addLinearVelocity(Point velocity, const View* item);
    Point linearVelocity(const View* item) const;

  private:
    friend class DynamicAnimator;
    std::vector<std::pair<const View*, Point>> velocities_;
};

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
