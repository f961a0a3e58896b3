#pragma once
// The theme's accent for the declarative views (which have no view controller to refresh): the
// dark accent role for the dark colour scheme, the light one for any other, of the selected theme
// colour's palette. Only the theme colour counts; the system's appearance picks the scheme.
#include "platform/graphics/Color.hpp"

class ViewThemeManager {
  public:
    enum class ColorScheme { light, dark };
    ViewThemeManager() = delete;

    static graphics::Color themeColor(ColorScheme scheme);
};
