#pragma once
// The widget environment a widget view is drawn in: its family (size class), how the system
// renders its colours, and why it is redacted. The widget host sets them in the environment.
#include <string_view>

#include "platform/graphics/Geometry.hpp"

namespace declarative {

enum class WidgetFamily {
    systemSmall,
    systemMedium,
    systemLarge,
    systemExtraLarge,
    accessoryCircular,
    accessoryRectangular,
    accessoryInline
};

// The lock-screen families.
bool isAccessory(WidgetFamily family);
std::string_view widgetFamilyName(WidgetFamily family);

// The device class a widget is shown on: the small phone or the large pad.
enum class WidgetDevice { smallPhone, largePad };

// The size of a family's widget on a device, in points.
graphics::Size widgetSize(WidgetFamily family, WidgetDevice device);

// How the system renders a widget's colours: as drawn, with accentable content in the accent
// colour and the rest white, or as monochrome over the lock screen.
enum class WidgetRenderingMode { fullColor, accented, vibrant };

std::string_view renderingModeName(WidgetRenderingMode mode);

// Why content is shown redacted (a bit set; empty shows it plainly).
enum class RedactionReasons : unsigned { none = 0, placeholder = 1, privacy = 2, invalidated = 4 };
constexpr RedactionReasons operator|(RedactionReasons a, RedactionReasons b) {
    return static_cast<RedactionReasons>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool isEmpty(RedactionReasons r) {
    return r == RedactionReasons::none;
}
constexpr bool contains(RedactionReasons set, RedactionReasons r) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(r)) != 0;
}

} // namespace declarative
