#pragma once
// A property animator: animations added before or after it starts run together with one timing
// (a curve, or a spring's damping ratio); completions get the end position.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Animation.hpp"

namespace ui {

class View;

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

} // namespace ui
