#pragma once
// Drops of texts and colours from elsewhere onto a view: whether the view takes the session, the
// operation it proposes, and what it does with the dropped items.
#include <functional>
#include <string>

#include "platform/ui/DropSession.hpp"
#include "platform/ui/View.hpp"

namespace ui {

enum class DropOperation { cancel, forbidden, copy, move };

class DropInteraction : public Interaction {
  public:
    std::string kind() const override { return "drop"; }
    std::function<bool(const DropSession&)> canHandle;
    std::function<DropOperation(const DropSession&)> sessionDidUpdate;
    std::function<void(const DropSession&)> performDrop;
    // The whole drop; false when refused (not handled, or neither copy nor move proposed).
    bool drop(const DropSession& session) {
        if (canHandle && !canHandle(session)) return false;
        const DropOperation op = sessionDidUpdate ? sessionDidUpdate(session) : DropOperation::copy;
        if (op != DropOperation::copy && op != DropOperation::move) return false;
        if (performDrop) performDrop(session);
        return true;
    }
};

} // namespace ui
