/*
 * Holds a keyboard shortcut as plain data: the input text, the modifier bits, the titles to show
 * and the function to run. Keys are told apart by comparing the input as a string, so the named
 * inputs here share one field with ordinary characters.
 */
#pragma once
// A key command: an input with an exact set of modifiers, and its action.
#include <functional>
#include <string>

#include "platform/ui/KeyPress.hpp"

namespace ui {

struct KeyCommand {
    // Inputs for the keys that have no character.
    static constexpr const char* inputUpArrow = "UIKeyInputUpArrow";
    static constexpr const char* inputDownArrow = "UIKeyInputDownArrow";
    static constexpr const char* inputLeftArrow = "UIKeyInputLeftArrow";
    static constexpr const char* inputRightArrow = "UIKeyInputRightArrow";
    static constexpr const char* inputEscape = "UIKeyInputEscape";
    static constexpr const char* inputDelete = "UIKeyInputDelete";
    // Return, backspace and tab are one-character strings, unlike the named keys above, so code
    // that treats single characters specially must test for them first.
    static constexpr const char* inputReturn = "\r";
    static constexpr const char* inputBackspace = "\b";
    static constexpr const char* inputTab = "\t";

    std::string input;
    unsigned modifierFlags = modifierNone;
    std::string title;
    std::string discoverabilityTitle;
    bool wantsPriorityOverSystemBehavior = false;
    std::function<void(const KeyCommand&)> action;

    // Leaves discoverabilityTitle empty and the priority flag false; a caller needing either sets
    // it on the result.
    static KeyCommand make(std::string input, unsigned modifiers,
                           std::function<void(const KeyCommand&)> action, std::string title = {}) {
        KeyCommand k;
        k.input = std::move(input);
        k.modifierFlags = modifiers;
        k.action = std::move(action);
        k.title = std::move(title);
        return k;
    }
};

} // namespace ui
