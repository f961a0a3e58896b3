#pragma once
// The undo manager: a stack of undo actions and a stack of redo actions. An action registered while
// an undo runs goes to the redo stack, one registered while a redo runs to the undo stack, and one
// registered at any other time clears the redo stack. Each registration is one entry (there is no
// grouping by run-loop turn) and there is no limit on the number of entries.
//
// Main thread only, like the controls that drive it.
#include <cstddef>
#include <functional>
#include <vector>

namespace foundation {

class UndoManager {
  public:
    using Action = std::function<void()>;

    UndoManager() = default;
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    void registerUndo(Action action);

    bool canUndo() const { return !undoStack_.empty(); }
    bool canRedo() const { return !redoStack_.empty(); }
    // Perform the newest entry; false when there is none.
    bool undo();
    bool redo();

    bool isUndoing() const { return undoing_; }
    bool isRedoing() const { return redoing_; }
    std::size_t undoCount() const { return undoStack_.size(); }
    std::size_t redoCount() const { return redoStack_.size(); }
    void removeAllActions();

  private:
    // Pops and runs the newest action of `stack` with `flag` set.
    bool perform(std::vector<Action>& stack, bool& flag);

    std::vector<Action> undoStack_;
    std::vector<Action> redoStack_;
    bool undoing_ = false;
    bool redoing_ = false;
};

} // namespace foundation
