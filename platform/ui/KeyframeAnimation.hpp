#pragma once
// A keyframe animation: through values at key times, or along a path.
#include <string>
#include <vector>

#include "platform/graphics/Path.hpp"
#include "platform/ui/BasicAnimation.hpp"

namespace ui {

struct KeyframeAnimation : BasicAnimation {
    KeyframeAnimation(std::string path, std::vector<double> keyValues, std::vector<double> times = {}) {
        keyPath = std::move(path);
        values = std::move(keyValues);
        keyTimes = std::move(times);
    }
    KeyframeAnimation(std::string keyPathName, graphics::Path along) {
        keyPath = std::move(keyPathName);
        path = std::move(along);
    }
};

} // namespace ui
