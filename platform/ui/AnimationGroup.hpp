#pragma once
// Animations that run together on the group's clock, cut at its duration.
#include <vector>

#include "platform/ui/BasicAnimation.hpp"

namespace ui {

struct AnimationGroup : BasicAnimation {
    explicit AnimationGroup(std::vector<BasicAnimation> members, double groupDuration = 0.25) {
        animations = std::move(members);
        duration = groupDuration;
    }
};

} // namespace ui
