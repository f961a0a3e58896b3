#pragma once
// The rate-history screen's interface file: its views, outlets and constraints.
#include <memory>

#include "platform/ui/View.hpp"

class GraphVC;

class GraphVCInterface {
  public:
    GraphVCInterface() = delete;
    // The initial leading constant of the touch read-out (its x over the graph's left edge).
    static constexpr double readoutLeading = 16;
    // Makes the views of `owner`, fills its outlets, and answers the root view.
    static std::shared_ptr<ui::View> build(GraphVC& owner);
};
