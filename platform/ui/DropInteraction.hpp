#pragma once
// Drops of text from elsewhere onto a view.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/View.hpp"

namespace ui {

class DropInteraction : public Interaction {
  public:
    std::string kind() const override { return "drop"; }
    // Whether the drop can be handled, and the handler of dropped texts.
    std::function<bool(const std::vector<std::string>&)> canHandle;
    std::function<void(const std::vector<std::string>&, Point location)> performDrop;
    // A drop of texts at a location; false when refused.
    bool drop(const std::vector<std::string>& texts, Point location) {
        if (canHandle && !canHandle(texts)) return false;
        if (performDrop) performDrop(texts, location);
        return true;
    }
};

} // namespace ui
