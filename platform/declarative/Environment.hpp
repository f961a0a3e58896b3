#pragma once
// What a view reads from its surroundings rather than from its creator: the colour scheme, the
// font, the foreground colour and the symbol scale. Modifiers change it for everything inside.
#include <optional>

#include "platform/declarative/Font.hpp"
#include "platform/graphics/Color.hpp"

namespace declarative {

enum class ColorScheme { light, dark };

// How large symbol images are drawn next to text of the same font.
enum class ImageScale { small, medium, large };

struct Environment {
    ColorScheme colorScheme = ColorScheme::light;
    std::optional<Font> font = std::nullopt;
    std::optional<graphics::Color> foregroundColor = std::nullopt;
    ImageScale imageScale = ImageScale::medium;

    // The foreground colour, else the primary label colour of the scheme.
    graphics::Color resolvedForeground() const;
    // The font, else the body style.
    Font resolvedFont() const { return font.value_or(Font::body()); }
};

} // namespace declarative
