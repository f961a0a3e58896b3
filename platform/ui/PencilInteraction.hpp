#pragma once
// The pencil's double tap, and the action the user prefers for it.
#include <functional>
#include <string>

#include "platform/ui/View.hpp"

namespace ui {

class PencilInteraction : public Interaction {
  public:
    enum class PreferredAction { ignore, switchEraser, switchPrevious, showColorPalette };
    std::string kind() const override { return "pencil"; }
    static PreferredAction preferredTapAction() { return preferred(); }
    static void setPreferredTapAction(PreferredAction a) { preferred() = a; }
    std::function<void(PencilInteraction&)> onTap;
    bool isEnabled = true;
    // The pencil's double tap (hosts and tests call this).
    void didTap() {
        if (isEnabled && onTap) onTap(*this);
    }

  private:
    static PreferredAction& preferred() {
        static PreferredAction a = PreferredAction::switchEraser;
        return a;
    }
};

} // namespace ui
