#pragma once
// The font weight step the user chose, 0 (lightest) to 3 (heaviest).
#include <optional>

enum class FontMode { mode0 = 0, mode1 = 1, mode2 = 2, mode3 = 3 };

// 0 to 3 give a case; every other integer gives none.
inline std::optional<FontMode> fontModeFromRawValue(int rawValue) {
    if (rawValue < 0 || rawValue > 3) return std::nullopt;
    return static_cast<FontMode>(rawValue);
}

inline int rawValue(FontMode mode) {
    return static_cast<int>(mode);
}

// The suffix of the image names drawn in the font mode's stroke weight: "_light", none, "_medium",
// "_bold".
inline const char* imageNameSuffix(FontMode mode) {
    switch (mode) {
    case FontMode::mode0:
        return "_light";
    case FontMode::mode2:
        return "_medium";
    case FontMode::mode3:
        return "_bold";
    case FontMode::mode1:
        break;
    }
    return "";
}
