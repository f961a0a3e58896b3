#pragma once
// A key press as the hardware reports it, and the modifier keys held.
#include <string>

namespace ui {

// Modifier keys (bit set).
enum KeyModifierFlags : unsigned {
    modifierNone = 0,
    modifierShift = 1 << 0,
    modifierControl = 1 << 1,
    modifierAlternate = 1 << 2,
    modifierCommand = 1 << 3,
    modifierAlphaShift = 1 << 4,
    modifierNumericPad = 1 << 5,
};

// A key press as the hardware reports it.
struct KeyPress {
    std::string input; // the character(s), or one of KeyCommand's named inputs
    unsigned modifierFlags = modifierNone;
};

} // namespace ui
