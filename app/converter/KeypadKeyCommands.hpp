#pragma once
// The keypad's hardware key commands: the 45 commands it offers (typing the expression, the editing
// commands, bookmarks and the settings), and the one keypad message each key press stands for.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Modifier flags, with the bits of the UI layer's key presses.
namespace KeyModifier {
inline constexpr unsigned none = 0;
inline constexpr unsigned shift = 1u << 0;
inline constexpr unsigned control = 1u << 1;
inline constexpr unsigned option = 1u << 2;
inline constexpr unsigned command = 1u << 3;
inline constexpr unsigned numericPad = 1u << 5;
} // namespace KeyModifier

struct KeypadKeyCommand {
    std::string input;
    unsigned modifiers = KeyModifier::none;
    // Empty for the commands that are not listed among the keyboard shortcuts.
    std::string title;
    std::string discoverabilityTitle;

    bool operator==(const KeypadKeyCommand&) const = default;
};

// The keypad delegate messages a key command can send.
enum class KeypadMessage {
    kbNumberBtnTapped,
    kbDecimalBtnTapped,
    kbOperatorTapped,
    kbPercentageTapped,
    kbOpenBracketTapped,
    kbCloseBracketTapped,
    kbAllClear,
    kbBackspaceTapped,
    kbBookmark,
    kbBookmarkWithTitle,
    kbUndo,
    kbRedo,
    kbCopy,
    // Always with the feedback on.
    kbPasteWithDisableHaptic,
    // The sender is the keypad's settings key.
    kbSettingsBtnTapped,
};

struct KeypadCommandMessage {
    KeypadMessage message;
    // The key's text for the typing messages ("7", ".", "÷"...), else empty.
    std::string value;

    bool operator==(const KeypadCommandMessage&) const = default;
};

class KeypadKeyCommands {
  public:
    KeypadKeyCommands() = delete;

    // Inputs of the keys without a character (the UI layer's names).
    static constexpr std::string_view returnInput = "\r";
    static constexpr std::string_view backspaceInput = "\b";
    static constexpr std::string_view escapeInput = "UIKeyInputEscape";

    // Built anew on every call: the decimal key follows the current locale.
    static std::vector<KeypadKeyCommand> keyCommands();
    // What a key press sends; none for a key the keypad does not take. Modifiers are compared as a
    // whole set.
    static std::optional<KeypadCommandMessage> message(std::string_view input, unsigned modifiers);

    // The current locale's decimal separator (of a decimal-style number formatter).
    static std::string decimalSeparator();
};
