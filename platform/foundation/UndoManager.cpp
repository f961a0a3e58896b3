/*
 * Keeps undo and redo as two stacks of callables, with two flags that tell which direction is
 * running. registerUndo reads the flags to pick the stack, and perform sets one of them while the
 * action runs.
 */
#include "platform/foundation/UndoManager.hpp"

#include <utility>

namespace foundation {

namespace {
// Sets a flag for a scope, also when the action throws.
class Flag {
  public:
    explicit Flag(bool& flag) : flag_(flag) { flag_ = true; }
    ~Flag() { flag_ = false; }
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;

  private:
    bool& flag_;
};
} // namespace

void UndoManager::registerUndo(Action action) {
    if (!action) return;
    if (undoing_) {
        redoStack_.push_back(std::move(action));
    } else {
        undoStack_.push_back(std::move(action));
        if (!redoing_) redoStack_.clear();
    }
}

bool UndoManager::perform(std::vector<Action>& stack, bool& flag) {
    if (stack.empty() || undoing_ || redoing_) return false;
    // Taken off the stack before it runs, so an action that calls removeAllActions cannot destroy
    // itself in mid-call.
    Action action = std::move(stack.back());
    stack.pop_back();
    Flag scope(flag);
    action();
    return true;
}

bool UndoManager::undo() {
    return perform(undoStack_, undoing_);
}

bool UndoManager::redo() {
    return perform(redoStack_, redoing_);
}

void UndoManager::removeAllActions() {
    undoStack_.clear();
    redoStack_.clear();
}

} // namespace foundation
