#pragma once
// The desktop's light or dark preference, for the window's appearance: GTK_THEME ending in ":dark",
// else GNOME's "color-scheme" setting (read with gsettings). None when the desktop says nothing.
#include <optional>
#include <string_view>

#include "platform/ui/Traits.hpp"

class DesktopColorScheme {
  public:
    static std::optional<ui::UserInterfaceStyle> current();
    // Whether GTK_THEME decides the look, so the desktop's setting is not followed.
    static bool fixedByEnvironment();
    // gsettings' answer ("'prefer-dark'", "'default'", ...) read as a style.
    static std::optional<ui::UserInterfaceStyle> fromSetting(std::string_view answer);
};
