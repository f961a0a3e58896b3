#pragma once
// A swipe action of a table row: its style, title, looks and handler.
#include <functional>
#include <optional>
#include <string>

#include "platform/graphics/Image.hpp"
#include "platform/ui/Geometry.hpp"

namespace ui {

class View;

class ContextualAction {
  public:
    enum class Style { normal, destructive };
    using Handler =
        std::function<void(ContextualAction&, View& sourceView, std::function<void(bool)> completion)>;
    ContextualAction(Style style, std::string title, Handler handler)
        : style(style), title(std::move(title)), handler(std::move(handler)) {}
    Style style;
    std::string title;
    std::optional<graphics::Image> image;
    std::optional<Color> backgroundColor;
    Handler handler;
};

} // namespace ui
