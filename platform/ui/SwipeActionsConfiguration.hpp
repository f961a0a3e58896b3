#pragma once
// The actions a swipe on a table row reveals.
#include <memory>
#include <vector>

#include "platform/ui/ContextualAction.hpp"

namespace ui {

struct SwipeActionsConfiguration {
    std::vector<std::shared_ptr<ContextualAction>> actions;
    bool performsFirstActionWithFullSwipe = true;
};

} // namespace ui
