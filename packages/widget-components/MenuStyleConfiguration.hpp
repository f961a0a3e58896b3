#pragma once
// What a menu style is given: the menu's label and its content.
#include "platform/declarative/AnyView.hpp"
#include "platform/ui/Menu.hpp"

struct MenuStyleConfiguration {
    declarative::AnyView label;
    ui::Menu content;
};
