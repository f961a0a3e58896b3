#pragma once
// The height the next press of a sheet's expand button switches to: full height while the sheet is
// a card, the card while it is at full height.
#include <optional>

enum class HKModalPresentMode { normal = 0, fullScreen = 2 };

inline std::optional<HKModalPresentMode> modalPresentModeFromRawValue(long long rawValue) {
    if (rawValue == 0) return HKModalPresentMode::normal;
    if (rawValue == 2) return HKModalPresentMode::fullScreen;
    return std::nullopt;
}
