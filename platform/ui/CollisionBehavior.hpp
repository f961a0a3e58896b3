#pragma once
// Collisions of the dynamic animator's items with the reference view's edges, walls and each
// other.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/DynamicBehavior.hpp"
#include "platform/ui/Geometry.hpp"

namespace ui {

class CollisionBehavior : public DynamicBehavior {
  public:
    explicit CollisionBehavior(std::vector<std::shared_ptr<View>> items = {}) { items_ = std::move(items); }
    bool translatesReferenceBoundsIntoBoundary = false;
    std::vector<std::pair<Point, Point>> boundaries; // extra walls as segments
    std::function<void(View*)> onBoundaryContact;
};

} // namespace ui
