/*
 * Collects pushes per item until the animator's next step adds them to its bodies and clears both
 * lists. Pushes on the same item are summed into one entry.
 */
#include "platform/ui/DynamicItemBehavior.hpp"

namespace ui {

void DynamicItemBehavior::addLinearVelocity(Point v, const View* item) {
    for (auto& [i, vel] : velocities_)
        if (i == item) {
            vel = vel + v;
            return;
        }
    velocities_.push_back({item, v});
}

// Gives the push still waiting, not the item's present speed, so it is zero again once a step has
// run.
Point DynamicItemBehavior::linearVelocity(const View* item) const {
    for (auto& [i, vel] : velocities_)
        if (i == item) return vel;
    return {};
}

void DynamicItemBehavior::addAngularVelocity(double v, const View* item) {
    for (auto& [i, w] : angularVelocities_)
        if (i == item) {
            w += v;
            return;
        }
    angularVelocities_.push_back({item, v});
}

double DynamicItemBehavior::angularVelocity(const View* item) const {
    for (auto& [i, w] : angularVelocities_)
        if (i == item) return w;
    return 0;
}

} // namespace ui
