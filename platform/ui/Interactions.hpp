#pragma once
// Interactions attached to views: context menus (a long press shows the provider's menu), the
// pencil's double tap, and drops of text from elsewhere.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Menu.hpp"
#include "platform/ui/View.hpp"

namespace ui {

class LongPressGestureRecognizer;

class ContextMenuInteraction : public Interaction,
                               public std::enable_shared_from_this<ContextMenuInteraction> {
  public:
    // The provider answers the menu for a location in the view (none: no menu there).
    using Provider = std::function<std::optional<Menu>(Point location)>;
    explicit ContextMenuInteraction(Provider provider) : provider_(std::move(provider)) {}
    std::string kind() const override { return "contextMenu"; }
    // Attaches to the view: a long press presents the menu in the view's window.
    static std::shared_ptr<ContextMenuInteraction> attach(View& view, Provider provider);
    // What a long press at `location` shows; presents it when the view is in a window.
    std::optional<Menu> openMenu(Point location);

  private:
    Provider provider_;
    std::shared_ptr<LongPressGestureRecognizer> press_;
};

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
