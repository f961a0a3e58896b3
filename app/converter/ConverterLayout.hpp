#pragma once
// The converter's layout by size class and screen diagonal: the panel's padding and the keypad
// container's top, sides and bottom.
#include <optional>

#include "app/preferences/SizeClasser.hpp"

struct ConverterLayout {
    // The panel's horizontal padding (its leading constant, the trailing one negated).
    double panelPadding = 25;
    // The panel sits flush: no vertical padding, top and bottom constants 0.
    bool panelFlush = false;
    double keypadTop = 15;
    // The keypad's leading constant, the trailing one negated.
    double keypadSides = 15;
    double keypadBottom = -15;

    bool operator==(const ConverterLayout&) const = default;

    // None: an idiom other than phone or pad, where only the padding of 25 applies.
    static std::optional<ConverterLayout> forClass(std::optional<SizeClasser> sizeClass, double diagonal);
};
