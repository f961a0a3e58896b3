#pragma once
// The app's sixteen icons, drawn here: a coin ring and the app's initial on a rounded plate. The
// first twelve are coloured plates with a white mark, the last four white plates with a coloured
// mark. Entry i of appIconNames is drawing i.
#include <optional>
#include <string>

#include "platform/graphics/Image.hpp"

struct AppIconArt {
    static constexpr int count = 16;
    // Drawing `index` (0 to 15) at `side` points.
    static graphics::Image image(int index, double side, double scale = 1);
    // The drawing named by an entry of appIconNames; none for any other name.
    static std::optional<graphics::Image> named(const std::string& name, double side, double scale = 1);
};
