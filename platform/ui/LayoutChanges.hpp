#pragma once
// What changed for the layout since a solve, so that a solve after small changes need not walk
// the whole tree. Three kinds of change are told apart:
// - a view's intrinsic content size (a label's new text) and
// - a view's frame set by hand (a stack placing its views, autoresizing): the solve re-reads
//   those views' rows only;
// - anything else that may change the solver's rows (views added or removed, constraints
//   changed, hidden views, margins, priorities, scrolling): an epoch that any such change moves,
//   after which the next solve walks the whole tree as before.
// Frames set by the solve itself are none of these. UI work runs on the main thread: no locking.
#include <cstdint>
#include <memory>
#include <vector>

namespace ui {

class Responder;
class View;

class LayoutChanges {
  public:
    enum class Kind : std::uint8_t { contentSize, frame };
    struct Change {
        std::shared_ptr<View> view;
        Kind kind;
    };

    // Something else changed.
    static void planChanged() {
        ++epoch_;
        ++measures_;
    }
    static std::uint64_t epoch() { return epoch_; }
    // A view joined or left a tree (also a plan change).
    static void treeChanged() {
        ++treeChanges_;
        planChanged();
    }
    static std::uint64_t treeChanges() { return treeChanges_; }
    // A view's bounds took a new size (the solve's frames too).
    static void sizeChanged() { ++measures_; }
    // Moves with every change above: sizes measured while it stays put still hold.
    static std::uint64_t measures() { return measures_; }
    // The view's intrinsic content size, or its frame, may have changed.
    static void viewChanged(View& view, Kind kind);
    // The position in the list of view changes the next change takes.
    static std::uint64_t viewChangesEnd() { return base_ + changes_.size(); }
    // The views changed from `since` on (those still alive), or false when the list no longer
    // reaches back that far.
    static bool viewChangesSince(std::uint64_t since, std::vector<Change>& out);

  private:
    // Kept short: past this many changes the list starts again and moves the epoch.
    static constexpr std::size_t maxChanges = 512;
    static inline std::uint64_t epoch_ = 0;
    static inline std::uint64_t measures_ = 0;
    static inline std::uint64_t treeChanges_ = 0;
    static inline std::uint64_t base_ = 0;
    static inline std::vector<std::pair<std::weak_ptr<Responder>, Kind>> changes_;
};

} // namespace ui
