/*
 * Ties a long press on a view to a menu. The attach call gives the view both the recognizer and
 * the interaction; the press then runs openMenu, which asks the provider and presents its answer.
 */
#include "platform/ui/ContextMenuInteraction.hpp"

#include "platform/ui/LongPressGestureRecognizer.hpp"
#include "platform/ui/Window.hpp"

namespace ui {

std::shared_ptr<ContextMenuInteraction> ContextMenuInteraction::attach(View& view, Provider provider) {
    auto interaction = std::make_shared<ContextMenuInteraction>(std::move(provider));
    // Weak, because the interaction owns the recognizer and a strong capture would form a cycle.
    std::weak_ptr<ContextMenuInteraction> weak = interaction;
    interaction->press_ = std::make_shared<LongPressGestureRecognizer>([weak](GestureRecognizer& g) {
        auto self = weak.lock();
        auto v = g.view();
        // Opening at began alone keeps later states of the same press from presenting the menu
        // again.
        if (self && v && g.state() == GestureState::began) self->openMenu(g.location(v.get()));
    });
    view.addGestureRecognizer(interaction->press_);
    view.addInteraction(interaction);
    return interaction;
}

std::optional<Menu> ContextMenuInteraction::openMenu(Point location) {
    auto menu = provider_ ? provider_(location) : std::nullopt;
    auto v = view.lock();
    // The menu opens at the press: the view may be a whole list.
    if (menu && v && v->window()) v->window()->presentMenu(*menu, v, Rect{location, Size{0, 0}});
    return menu;
}

} // namespace ui
