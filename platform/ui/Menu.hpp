#pragma once
// Menus of actions and submenus (context menus, pull-down menus of buttons, the app's command
// menus).
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.hpp"
#include "platform/ui/Action.hpp"

namespace ui {

struct Menu {
    enum Options : unsigned { none = 0, displayInline = 1, destructive = 2, singleSelection = 4 };
    std::string title;
    std::optional<graphics::Image> image;
    std::string identifier;
    unsigned options = none;
    // Each child is an action or a submenu.
    struct Element;
    std::vector<Element> children;

    // Finds an action by title, depth first.
    const Action* findAction(const std::string& title) const;
};

struct Menu::Element {
    std::optional<Action> action;
    std::optional<Menu> menu;
    Element(Action a) : action(std::move(a)) {}
    Element(Menu m) : menu(std::move(m)) {}
};

inline const Action* Menu::findAction(const std::string& t) const {
    for (const auto& e : children) {
        if (e.action && e.action->title == t) return &*e.action;
        if (e.menu)
            if (const Action* a = e.menu->findAction(t)) return a;
    }
    return nullptr;
}

} // namespace ui
