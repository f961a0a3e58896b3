#pragma once
// Gravity on the dynamic animator's items.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/ui/DynamicBehavior.hpp"

namespace ui {

class GravityBehavior : public DynamicBehavior {
  public:
    explicit GravityBehavior(std::vector<std::shared_ptr<View>> items = {}) { items_ = std::move(items); }
    // 1.0 = 1000 points per second squared, straight down.
    double magnitude = 1.0;
    double angle = M_PI / 2;
};

} // namespace ui
