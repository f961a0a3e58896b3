/*
 * Queues non-empty callables in two public lists, in call order, and runs none of them itself.
 */
#include "platform/ui/TransitionCoordinator.hpp"

namespace ui {

void TransitionCoordinator::animateAlongsideTransition(std::function<void()> animation,
                                                       std::function<void()> completion) {
    if (animation) alongside.push_back(std::move(animation));
    if (completion) completions.push_back(std::move(completion));
}

} // namespace ui
