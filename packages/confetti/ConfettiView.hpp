#pragma once
// One piece of a burst. Made invisible at the burst's centre with its look drawn at random; when
// it appears it draws its direction and distance, flies out (fast start, slow end) over the
// fly-out time, then falls by the rain height (slow start, fast end) over the fall time, fading
// out when the configuration says so, turning all the while. Its state at any moment is worked
// out from the time since it appeared, so a frame can be drawn for any instant.
#include <memory>
#include <optional>

#include "packages/confetti/ConfettiAnimationView.hpp"
#include "packages/confetti/ConfettiConfig.hpp"
#include "packages/confetti/ConfettiRandom.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/graphics/Geometry.hpp"

class ConfettiView {
  public:
    // Where a piece is and how it looks at one moment.
    struct State {
        graphics::Point location; // from the burst's centre; y grows downwards
        double opacity = 0;
        double xAngle = 0; // degrees
        double zAngle = 0;
    };

    // A configuration without entries or colours makes a piece that draws nothing.
    ConfettiView(std::shared_ptr<const ConfettiConfig> config, ConfettiRandom& random);

    // The appear event: draws the flight and starts the turns (once).
    void appear(ConfettiRandom& random);

    const std::optional<ConfettiAnimationView>& look() const { return look_; }
    bool hasAppeared() const { return appeared_; }
    // Direction in degrees (0 right, 90 up) and distance of the fly-out.
    double direction() const { return direction_; }
    double distance() const { return distance_; }
    // Where the fly-out ends.
    graphics::Point target() const;

    // `t` seconds after the piece appeared (before it has: at the centre, invisible).
    State stateAt(double t) const;
    declarative::AnyView viewAt(double t) const;

  private:
    std::shared_ptr<const ConfettiConfig> config_;
    std::optional<ConfettiAnimationView> look_;
    bool appeared_ = false;
    double direction_ = 0;
    double distance_ = 0;
};
