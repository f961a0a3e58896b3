#pragma once
// What is being dropped on a view: texts and colours, at a place in the window.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Color.hpp"
#include "platform/ui/Geometry.hpp"

namespace ui {

struct DropSession {
    std::vector<std::string> texts;
    std::vector<graphics::Color> colors;
    Point location; // in the window

    bool canLoadColors() const { return !colors.empty(); }
    // Text dropped from another program; "#RRGGBB" (a colour picker's copy) also offers the colour.
    static DropSession fromText(std::string text, Point location);
    static std::optional<graphics::Color> colorFromHex(std::string_view text);
};

} // namespace ui
