/*
 * Sends a theme refresh to a controller's own override, found by a cast at run time, or to the
 * default body. An override may call the default body directly; going through the free
 * updateDefaultUI would lead back into itself.
 */
#include "app/interface-kit/ViewControllerTheme.hpp"

#include "app/preferences/ThemeManager.hpp"

void updateDefaultUI(ui::ViewController& controller) {
    if (auto* refreshing = dynamic_cast<ThemeRefreshing*>(&controller))
        refreshing->updateDefaultUI();
    else
        defaultUpdateDefaultUI(controller);
}

void defaultUpdateDefaultUI(ui::ViewController& controller) {
    controller.view()->setBackgroundColor(themeBaseColor());
}

graphics::Color themeBaseColor() {
    return ThemeManager::effectiveThemeMode() == ThemeMode::light ? graphics::Color{1, 1, 1, 1}
                                                                  : ThemeManager::darkBaseColor();
}
