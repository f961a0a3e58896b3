#pragma once
// Elasticity, friction, resistance and pushes of the dynamic animator's items.
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/DynamicBehavior.hpp"
#include "platform/ui/Geometry.hpp"

namespace ui {

class DynamicItemBehavior : public DynamicBehavior {
  public:
    explicit DynamicItemBehavior(std::vector<std::shared_ptr<View>> items = {}) { items_ = std::move(items); }
    double elasticity = 0; // 0 dead, 1 perfect bounce
    double friction = 0;
    double resistance = 0;
    bool allowsRotation = true;
    void addLinearVelocity(Point velocity, const View* item);
    Point linearVelocity(const View* item) const;
    // Radians a second, clockwise; the item turns while it moves.
    void addAngularVelocity(double velocity, const View* item);
    double angularVelocity(const View* item) const;

  private:
    friend class DynamicAnimator;
    std::vector<std::pair<const View*, Point>> velocities_;
    std::vector<std::pair<const View*, double>> angularVelocities_;
};

} // namespace ui
