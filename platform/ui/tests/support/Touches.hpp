#pragma once
// Windows and finger drags for the scrolling tests.
#include <memory>
#include <vector>

#include "platform/testing/Testing.hpp"
#include "platform/ui/Window.hpp"

namespace uitest {

// A 320 × 480 window without safe-area insets.
std::shared_ptr<ui::Window> makeWindow();

// A finger drag through `points`, `step` seconds apart.
void drag(ui::Window& window, varnel_testing::VirtualTime& time, const std::vector<ui::Point>& points,
          double step = 0.01);

} // namespace uitest
