/*
 * Builds a window for touch tests and replays a drag on virtual time. The drag needs at least one
 * point, and the finger lifts at the last one without a further time step.
 */
#include "platform/ui/tests/support/Touches.hpp"

namespace uitest {

std::shared_ptr<ui::Window> makeWindow() {
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
    window->setWindowSafeAreaInsets({});
    return window;
}

void drag(ui::Window& window, varnel_testing::VirtualTime& time, const std::vector<ui::Point>& points,
          double step) {
    window.sendTouch(ui::TouchPhase::began, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        time.advance(step);
        window.sendTouch(ui::TouchPhase::moved, points[i]);
    }
    window.sendTouch(ui::TouchPhase::ended, points.back());
}

} // namespace uitest
