#pragma once
// A bar button of a navigation item.
#include <functional>
#include <optional>
#include <string>

#include "platform/graphics/Image.hpp"

namespace ui {

struct BarButtonItem {
    std::string title;
    std::optional<graphics::Image> image;
    std::function<void()> action;
    std::string accessibilityIdentifier;
};

} // namespace ui
