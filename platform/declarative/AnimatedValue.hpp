#pragma once
// A number that moves to a new value over time, as the framework's animated change of a view's
// state: the value is set at once and what is drawn follows on the clock. An animated change asks
// the hosts to build their views at every drawing until it ends (animateUntil), so hosts in a
// window keep drawing frames meanwhile and the change reaches the screen.
#include "platform/foundation/Date.hpp"

namespace declarative {

// How an animated change runs: its length in seconds, the wait before it starts, its curve.
struct Animation {
    enum class Curve { linear, easeIn, easeOut, easeInOut };
    double duration = 0.35;
    double delay = 0;
    Curve curve = Curve::easeInOut;

    static Animation easeInOut(double duration) { return Animation{duration, 0, Curve::easeInOut}; }
    // The framework's default animation.
    static Animation standard() { return Animation{}; }
    Animation delayed(double seconds) const { return Animation{duration, seconds, curve}; }
};

class AnimatedValue {
  public:
    AnimatedValue(double value = 0) : from_(value), to_(value) {}

    // The value set last (what the change ends at).
    double target() const { return to_; }
    // The value drawn at `now`.
    double presented(foundation::Date now = foundation::Date::now()) const;
    // Changes at once.
    void set(double value);
    // Moves from what is drawn now to `value`, as `animation` says.
    void animate(double value, const Animation& animation, foundation::Date now = foundation::Date::now());

  private:
    double from_, to_;
    foundation::Date start_{};
    double duration_ = 0;
    Animation::Curve curve_ = Animation::Curve::linear;
};

} // namespace declarative
