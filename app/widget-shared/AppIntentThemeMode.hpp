#pragma once
// The theme a focus filter asks for: the app's own (no override), dark or light.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class AppIntentThemeMode { varnelDefault, dark, light };

namespace app_intent_theme_mode {
// "varnelDefault", "dark", "light".
std::string rawValue(AppIntentThemeMode mode);
std::optional<AppIntentThemeMode> fromRawValue(std::string_view raw);
// "Default", "Dark", "Light".
std::string displayRepresentation(AppIntentThemeMode mode);
// "Theme".
std::string typeDisplayRepresentation();
const std::vector<AppIntentThemeMode>& allCases();
} // namespace app_intent_theme_mode
