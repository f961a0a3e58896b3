#pragma once
// What changed for the layout since a solve, so that a solve after small changes need not walk
// the whole tree. Two kinds of change are told apart:
// - a view's intrinsic content size (a label's new text): the solve re-reads those views only;
// - anything else that may change the solver's rows (views added, removed or moved by hand,
//   constraints changed, hidden views, margins, priorities): an epoch that any such change moves,
//   after which the next solve walks the whole tree as before.
// Frames set by the solve itself are neither. UI work runs on the main thread: no locking.
#include <cstdint>
#include <memory>
#include <vector>

namespace ui {

class Responder;
class View;

class LayoutChanges {
  public:
    // Something other than an intrinsic size changed.
    static void planChanged() { ++epoch_; }
    static std::uint64_t epoch() { return epoch_; }
    // A view joined or left a tree (also a plan change).
    static void treeChanged() {
        ++treeChanges_;
        planChanged();
    }
    static std::uint64_t treeChanges() { return treeChanges_; }
    // The view's intrinsic content size may have changed.
    static void intrinsicChanged(View& view);
    // The position in the list of intrinsic changes the next change takes.
    static std::uint64_t intrinsicEnd() { return base_ + intrinsic_.size(); }
    // The views whose intrinsic size changed from `since` on (some may be gone), or false when the
    // list no longer reaches back that far.
    static bool intrinsicSince(std::uint64_t since, std::vector<std::shared_ptr<View>>& out);

  private:
    // Kept short: past this many changes the list starts again and moves the epoch.
    static constexpr std::size_t maxIntrinsic = 256;
    static inline std::uint64_t epoch_ = 0;
    static inline std::uint64_t treeChanges_ = 0;
    static inline std::uint64_t base_ = 0;
    static inline std::vector<std::weak_ptr<Responder>> intrinsic_;
};

} // namespace ui
