#pragma once
// A menu action: title, image, attributes, on/off state and handler.
#include <functional>
#include <optional>
#include <string>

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

} // namespace ui
