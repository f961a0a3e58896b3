#pragma once
// Collisions of the dynamic animator's items with the reference view's edges (optionally inset)
// and with named wall segments.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/DynamicBehavior.hpp"
#include "platform/ui/Geometry.hpp"

namespace ui {

class View;

class CollisionBehavior : public DynamicBehavior {
  public:
    struct Boundary {
        std::string identifier;
        Point from, to;
    };
    explicit CollisionBehavior(std::vector<std::shared_ptr<View>> items = {}) { items_ = std::move(items); }

    bool translatesReferenceBoundsIntoBoundary = false;
    // The reference bounds inset by these (negative: beyond the edges) form the outer boundary.
    EdgeInsets referenceBoundaryInsets;
    void setTranslatesReferenceBoundsIntoBoundary(EdgeInsets insets) {
        translatesReferenceBoundsIntoBoundary = true;
        referenceBoundaryInsets = insets;
    }
    // A wall from `from` to `to` in the reference view's coordinates; items bounce off either side.
    void addBoundary(std::string identifier, Point from, Point to) {
        boundaries_.push_back({std::move(identifier), from, to});
    }
    const std::vector<Boundary>& boundaries() const { return boundaries_; }

    // Each contact of an item with a boundary: the wall's identifier ("" for the reference bounds)
    // and where the item touched it.
    std::function<void(View& item, const std::string& identifier, Point at)> onBoundaryContact;

  private:
    std::vector<Boundary> boundaries_;
};

} // namespace ui
