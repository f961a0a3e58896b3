#pragma once
// A context menu on a view: a long press shows the provider's menu for where it was.
#include <functional>
#include <memory>
#include <optional>
#include <string>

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

} // namespace ui
