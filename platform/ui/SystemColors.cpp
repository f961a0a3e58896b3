/*
 * Supplies fixed colours as components from 0 to 1, some chosen by interface style; any style
 * other than dark gets the light variant.
 */
#include "platform/ui/SystemColors.hpp"

namespace ui::systemColors {

using graphics::Color;

Color blue() {
    return Color{0, 122.0 / 255, 1, 1};
}
// Opposite of systemBackground in both styles: white on black in dark, black on white otherwise.
Color label(UserInterfaceStyle s) {
    return s == UserInterfaceStyle::dark ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
}
// The alpha of 0.6 lets the background show through, so the visible shade depends on what lies
// beneath.
Color secondaryLabel(UserInterfaceStyle s) {
    return s == UserInterfaceStyle::dark ? Color{235.0 / 255, 235.0 / 255, 245.0 / 255, 0.6}
                                         : Color{60.0 / 255, 60.0 / 255, 67.0 / 255, 0.6};
}
Color systemBackground(UserInterfaceStyle s) {
    return s == UserInterfaceStyle::dark ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1};
}
Color separator(UserInterfaceStyle s) {
    return s == UserInterfaceStyle::dark ? Color{84.0 / 255, 84.0 / 255, 88.0 / 255, 0.6}
                                         : Color{60.0 / 255, 60.0 / 255, 67.0 / 255, 0.29};
}
Color gray() {
    return Color{142.0 / 255, 142.0 / 255, 147.0 / 255, 1};
}
Color green() {
    return Color{52.0 / 255, 199.0 / 255, 89.0 / 255, 1};
}
Color red() {
    return Color{1, 59.0 / 255, 48.0 / 255, 1};
}

} // namespace ui::systemColors
