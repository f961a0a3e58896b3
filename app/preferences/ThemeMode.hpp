#pragma once
// The theme mode the user chose: 0 dark, 1 light.
#include <optional>

enum class ThemeMode { dark = 0, light = 1 };

// 0 and 1 give a case; every other integer gives none.
inline std::optional<ThemeMode> themeModeFromRawValue(int rawValue) {
    switch (rawValue) {
    case 0:
        return ThemeMode::dark;
    case 1:
        return ThemeMode::light;
    default:
        return std::nullopt;
    }
}

inline int rawValue(ThemeMode mode) {
    return mode == ThemeMode::light ? 1 : 0;
}
