#pragma once
// Controls: control events and states, target-actions, tracking of the touch that taps them,
// and the menus they show.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Menu.hpp"
#include "platform/ui/View.hpp"

namespace ui {

enum ControlEvent : unsigned {
    touchDown = 1 << 0,
    touchDownRepeat = 1 << 1,
    touchDragInside = 1 << 2,
    touchDragOutside = 1 << 3,
    touchDragEnter = 1 << 4,
    touchDragExit = 1 << 5,
    touchUpInside = 1 << 6,
    touchUpOutside = 1 << 7,
    touchCancel = 1 << 8,
    valueChanged = 1 << 12,
    primaryActionTriggered = 1 << 13,
    editingDidBegin = 1 << 16,
    editingChanged = 1 << 17,
    editingDidEnd = 1 << 18,
    editingDidEndOnExit = 1 << 19,
    allTouchEvents = 0x0FFF,
    allEditingEvents = 0x000F0000,
};

enum ControlState : unsigned {
    stateNormal = 0,
    stateHighlighted = 1,
    stateDisabled = 2,
    stateSelected = 4,
    stateFocused = 8
};

class Control : public View {
  public:
    using Handler = std::function<void(Control&)>;
    using View::View;

    // Returns a token for removeTarget.
    int addTarget(Handler handler, unsigned events);
    void removeTarget(int token);
    // Removes every target that listens to one of `events` (a screen taking over a shared button).
    void removeTargets(unsigned events);
    // Removes every target for every event (also those others added).
    void removeAllTargets() { targets_.clear(); }
    void sendActions(unsigned events);
    bool hasActions(unsigned events) const;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isSelected() const { return selected_; }
    void setSelected(bool s);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h);
    unsigned state() const;
    virtual void stateDidChange() {}

    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;
    // The control's response to a completed tap (switches toggle, buttons send touchUpInside).
    virtual void didTap();

    // Menus shown by the control.
    const std::optional<Menu>& menu() const { return menu_; }
    void setMenu(std::optional<Menu> m) { menu_ = std::move(m); }
    bool showsMenuAsPrimaryAction() const { return showsMenu_; }
    void setShowsMenuAsPrimaryAction(bool s) { showsMenu_ = s; }

  private:
    struct Target {
        int token;
        unsigned events;
        Handler handler;
    };
    std::vector<Target> targets_;
    int nextToken_ = 1;
    bool enabled_ = true, selected_ = false, highlighted_ = false;
    bool tracking_ = false, inside_ = false;
    std::optional<Menu> menu_;
    bool showsMenu_ = false;
};

} // namespace ui
