#pragma once
// Menus and actions (context menus, pull-down menus of buttons, the app's command menus).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.hpp"

namespace ui {

struct Action {
    enum Attributes : unsigned { none = 0, destructive = 1, disabled = 2, hidden = 4 };
    enum class State { off, on, mixed };
    std::string title;
    std::optional<graphics::Image> image;
    std::string identifier;
    unsigned attributes = none;
    State state = State::off;
    std::function<void(const Action&)> handler;
};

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
