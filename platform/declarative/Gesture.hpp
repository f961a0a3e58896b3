#pragma once
// Gestures of declarative views: a drag that starts once the finger moved a minimum distance and
// reports every change and its end, a tap, and the pointer hovering over a view.
#include <functional>
#include <variant>
#include <vector>

#include "platform/graphics/Geometry.hpp"

namespace declarative {

enum class CoordinateSpace { local, global };

struct DragGestureValue {
    graphics::Point location;      // where the finger is
    graphics::Point startLocation; // where it went down
    graphics::Size translation;    // location - startLocation
};

class DragGesture {
  public:
    explicit DragGesture(double minimumDistance = 10, CoordinateSpace space = CoordinateSpace::local)
        : minimumDistance_(minimumDistance), space_(space) {}
    DragGesture& onChanged(std::function<void(const DragGestureValue&)> action) {
        changed_ = std::move(action);
        return *this;
    }
    DragGesture& onEnded(std::function<void(const DragGestureValue&)> action) {
        ended_ = std::move(action);
        return *this;
    }
    double minimumDistance() const { return minimumDistance_; }
    CoordinateSpace coordinateSpace() const { return space_; }
    void changed(const DragGestureValue& v) const {
        if (changed_) changed_(v);
    }
    void ended(const DragGestureValue& v) const {
        if (ended_) ended_(v);
    }

  private:
    double minimumDistance_;
    CoordinateSpace space_;
    std::function<void(const DragGestureValue&)> changed_;
    std::function<void(const DragGestureValue&)> ended_;
};

class TapGesture {
  public:
    explicit TapGesture(std::function<void()> action = {}) : action_(std::move(action)) {}
    void tapped() const {
        if (action_) action_();
    }

  private:
    std::function<void()> action_;
};

// The pointer (no button held) coming over the view (true) or leaving it (false).
class HoverGesture {
  public:
    explicit HoverGesture(std::function<void(bool)> action = {}) : action_(std::move(action)) {}
    void hovered(bool inside) const {
        if (action_) action_(inside);
    }

  private:
    std::function<void(bool)> action_;
};

using Gesture = std::variant<DragGesture, TapGesture, HoverGesture>;

// The gestures one view carries: those that take the touch from gestures further out, and those
// recognised together with them.
struct GestureHandlers {
    std::vector<Gesture> exclusive;
    std::vector<Gesture> simultaneous;
};

} // namespace declarative
