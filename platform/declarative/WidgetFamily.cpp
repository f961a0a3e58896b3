/*
 * Maps widget families and rendering modes to their names, and a family with a device to a size in
 * points. These are plain lookups without state. The switches have no default case, so compilers
 * that check enum switches can report a newly added value; a value outside the enum reaches the
 * return after the switch.
 */
#include "platform/declarative/WidgetFamily.hpp"

namespace declarative {

bool isAccessory(WidgetFamily family) {
    return family == WidgetFamily::accessoryCircular || family == WidgetFamily::accessoryRectangular ||
           family == WidgetFamily::accessoryInline;
}

std::string_view widgetFamilyName(WidgetFamily family) {
    switch (family) {
    case WidgetFamily::systemSmall:
        return "systemSmall";
    case WidgetFamily::systemMedium:
        return "systemMedium";
    case WidgetFamily::systemLarge:
        return "systemLarge";
    case WidgetFamily::systemExtraLarge:
        return "systemExtraLarge";
    case WidgetFamily::accessoryCircular:
        return "accessoryCircular";
    case WidgetFamily::accessoryRectangular:
        return "accessoryRectangular";
    case WidgetFamily::accessoryInline:
        return "accessoryInline";
    }
    // An unknown family takes the name of the small system widget, so callers always get a usable
    // string.
    return "systemSmall";
}

graphics::Size widgetSize(WidgetFamily family, WidgetDevice device) {
    // Every device other than largePad uses the second size of each pair.
    bool pad = device == WidgetDevice::largePad;
    switch (family) {
    case WidgetFamily::systemSmall:
        return pad ? graphics::Size{170, 170} : graphics::Size{141, 141};
    case WidgetFamily::systemMedium:
        return pad ? graphics::Size{379, 170} : graphics::Size{292, 141};
    case WidgetFamily::systemLarge:
        return pad ? graphics::Size{379, 379} : graphics::Size{292, 311};
    case WidgetFamily::systemExtraLarge:
        // Off the large pad there is no separate extra-large size: it shares 292 by 311 with
        // systemLarge.
        return pad ? graphics::Size{795, 379} : graphics::Size{292, 311};
    case WidgetFamily::accessoryCircular:
        return pad ? graphics::Size{76, 76} : graphics::Size{68, 68};
    case WidgetFamily::accessoryRectangular:
        return pad ? graphics::Size{172, 76} : graphics::Size{155, 68};
    case WidgetFamily::accessoryInline:
        return pad ? graphics::Size{257, 26} : graphics::Size{234, 26};
    }
    // Matches the small widget's size off the large pad, in line with the fallback name above, but
    // ignores the device.
    return {141, 141};
}

std::string_view renderingModeName(WidgetRenderingMode mode) {
    switch (mode) {
    case WidgetRenderingMode::fullColor:
        return "fullColor";
    case WidgetRenderingMode::accented:
        return "accented";
    case WidgetRenderingMode::vibrant:
        return "vibrant";
    }
    return "fullColor";
}

} // namespace declarative
