#pragma once
// An animation of one layer property on the run-loop clock ("opacity", "strokeStart",
// "strokeEnd", "transform.rotation.z", "transform.scale", "cornerRadius", a shape layer's "path").
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Path.hpp"

namespace ui {

struct BasicAnimation {
    enum class Timing { linear, easeIn, easeOut, easeInEaseOut };
    std::string keyPath;
    std::optional<double> fromValue;
    std::optional<double> toValue;
    double duration = 0.25;
    double beginTimeOffset = 0;
    double repeatCount = 0; // HUGE_VAL repeats for ever
    bool autoreverses = false;
    Timing timing = Timing::linear;
    bool removedOnCompletion = true;
    // A spring's settling, in place of the timing curve.
    std::optional<double> springDamping;
    // The animation delegate's stop message: finished = false when removed early.
    std::function<void(bool finished)> onStop;
    // Keyframes: with values, the key path passes through each in turn at its key time (a fraction
    // of the duration, rising from 0 to 1; evenly spaced when absent or not one per value).
    std::vector<double> values;
    std::vector<double> keyTimes;
    // Keyframes along a path for "position" (read as "position.x" and "position.y"), paced by length.
    std::optional<graphics::Path> path;
    // "path": from one outline to another, point by point when both are made of the same elements
    // (otherwise the new one shows at once); an absent end is the layer's own path.
    std::optional<graphics::Path> fromPath;
    std::optional<graphics::Path> toPath;
    // A group: the animations run together on the group's clock and are cut at its duration.
    std::vector<BasicAnimation> animations;
};

} // namespace ui
