#pragma once
// Solves the constraints of the tree under a root view and sets the frames of the views they
// place. The root keeps its solver between solves: when only constants and priorities changed,
// the next solve re-optimises in place instead of building the system again.
#include <cstddef>
#include <memory>
#include <vector>

namespace ui {

class View;
class LayoutConstraint;

class LayoutEngine {
  public:
    struct Report {
        std::size_t variables = 0;
        std::size_t constraints = 0;
        std::vector<std::shared_ptr<LayoutConstraint>> broken;
        // The kept system took the changes in place (no build).
        bool inPlace = false;
        // Only what changed was read: no walk of the tree.
        bool changedOnly = false;
    };
    static Report solve(View& root);
    // Forgets what the root's last solve kept, so that its next solve builds the system afresh.
    static void invalidate(View& root);
};

} // namespace ui
