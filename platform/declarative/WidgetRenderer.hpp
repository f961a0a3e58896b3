#pragma once
// Draws a widget view as the system shows it, headless: at its family's size on a device, over a
// backdrop (the home screen's wallpaper, or the lock screen's for the accessory families), clipped
// to the widget's shape (rounded; a circle for the circular family), in the colour scheme and
// rendering mode asked for (vibrant turns the drawing into white by its brightness, as the lock
// screen does). The accessory families are always in the dark scheme, as on the lock screen.
#include "platform/declarative/AnyView.hpp"
#include "platform/graphics/Image.hpp"

namespace declarative {

struct WidgetEnvironment {
    WidgetFamily family = WidgetFamily::systemSmall;
    WidgetDevice device = WidgetDevice::smallPhone;
    ColorScheme colorScheme = ColorScheme::light;
    WidgetRenderingMode renderingMode = WidgetRenderingMode::fullColor;
    bool showsContainerBackground = true;
    RedactionReasons redactionReasons = RedactionReasons::none;
};

class WidgetRenderer {
  public:
    WidgetRenderer() = delete;
    // The environment a widget view is built in.
    static Environment environment(const WidgetEnvironment& widget);
    // The widget drawn at `scale` pixels a point.
    static graphics::Image render(const AnyView& view, const WidgetEnvironment& widget, double scale = 2);
};

} // namespace declarative
