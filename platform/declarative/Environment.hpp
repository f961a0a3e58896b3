#pragma once
// What a view reads from its surroundings rather than from its creator: the colour scheme, the
// font, the foreground colour, the symbol scale, text limits, redaction and the widget environment. Modifiers
// change it for everything inside.
#include <optional>

#include "platform/declarative/Font.hpp"
#include "platform/declarative/WidgetFamily.hpp"
#include "platform/graphics/Color.hpp"

namespace declarative {

enum class ColorScheme { light, dark };

// How large symbol images are drawn next to text of the same font.
enum class ImageScale { small, medium, large };

struct Environment {
    ColorScheme colorScheme = ColorScheme::light;
    std::optional<Font> font = std::nullopt;
    // Digits of equal width in every text inside, whatever its font.
    bool monospacedDigits = false;
    std::optional<graphics::Color> foregroundColor = std::nullopt;
    ImageScale imageScale = ImageScale::medium;
    // Text: at most this many lines (none: as many as needed), shrunk down to this factor before
    // it is cut.
    std::optional<int> lineLimit = std::nullopt;
    double minimumScaleFactor = 1;
    RedactionReasons redactionReasons = RedactionReasons::none;

    // The widget environment (a view outside a widget sees a small home-screen widget).
    WidgetFamily widgetFamily = WidgetFamily::systemSmall;
    WidgetRenderingMode widgetRenderingMode = WidgetRenderingMode::fullColor;
    bool showsWidgetContainerBackground = true;
    graphics::EdgeInsets widgetContentMargins{16, 16, 16, 16};
    // The accent colour of the accented rendering mode.
    graphics::Color widgetAccentColor = graphics::Color::rgb(0.35, 0.75, 1.0);

    // The foreground colour, else the primary label colour of the scheme.
    graphics::Color resolvedForeground() const;
    // The font, else the body style.
    Font resolvedFont() const { return font.value_or(Font::body()); }
};

} // namespace declarative
