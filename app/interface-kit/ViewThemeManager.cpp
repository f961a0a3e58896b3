/*
 * Looks up the palette of the currently selected theme colour on each call, so a new selection
 * shows at the next read.
 */
#include "app/interface-kit/ViewThemeManager.hpp"

#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/ThemeSettings.hpp"

graphics::Color ViewThemeManager::themeColor(ColorScheme scheme) {
    const ThemePalette palette = ThemeManager::palette(ThemeSettings::current()->themeColorSelected());
    return scheme == ColorScheme::dark ? palette.dark.accent : palette.light.accent;
}
