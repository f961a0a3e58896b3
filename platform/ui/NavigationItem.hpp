#pragma once
// What a controller shows in a navigation bar: its title and bar buttons.
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.hpp"

namespace ui {

struct NavigationItem {
    std::string title;
    std::vector<BarButtonItem> leftBarButtonItems;
    std::vector<BarButtonItem> rightBarButtonItems;
    bool hidesBackButton = false;
    std::string backButtonTitle;
};

} // namespace ui
