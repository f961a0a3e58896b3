/*
 * Creates the root's solver on its first solve and reuses it afterwards; invalidating a root that
 * has none does nothing.
 */
#include "platform/ui/LayoutEngine.hpp"

#include "platform/ui/LayoutSystem.hpp"
#include "platform/ui/View.hpp"

namespace ui {

LayoutEngine::Report LayoutEngine::solve(View& root) {
    if (!root.layoutSystem_) root.layoutSystem_ = std::make_unique<LayoutSystem>();
    return root.layoutSystem_->solve(root);
}

void LayoutEngine::invalidate(View& root) {
    if (root.layoutSystem_) root.layoutSystem_->forget();
}

} // namespace ui
