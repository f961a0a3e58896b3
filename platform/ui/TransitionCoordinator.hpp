#pragma once
// What a presentation, dismissal or size transition tells the controllers that go through it.
#include <functional>
#include <vector>

namespace ui {

class TransitionCoordinator {
  public:
    bool isAnimated() const { return animated; }
    double transitionDuration() const { return duration; }
    void animateAlongsideTransition(std::function<void()> animation, std::function<void()> completion = {});
    bool animated = false;
    double duration = 0;
    std::vector<std::function<void()>> alongside, completions;
};

} // namespace ui
