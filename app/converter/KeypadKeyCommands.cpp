/*
 * Offers the list of hardware key commands and translates a key press into one keypad message. The
 * two sides are linked only by their input and modifier values, so a command added to the list
 * sends nothing until message() handles that pair too. In message() the checks run from top to
 * bottom and the first match wins. The decimal separator is asked for again on each use, so both
 * sides follow a change of locale.
 */
#include "app/converter/KeypadKeyCommands.hpp"

#include <array>

#include "app/converter/MathManager.hpp"
#include "platform/foundation/NumberFormatter.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"

namespace {

constexpr std::array<std::string_view, 10> kDigits = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
constexpr std::array<std::string_view, 4> kOperatorKeys = {"/", "-", "+", "*"};

bool isDigit(std::string_view input) {
    return input.size() == 1 && input[0] >= '0' && input[0] <= '9';
}

// Only the discoverability text is capitalised by the locale's rules; the title is left as it is.
KeypadKeyCommand titled(std::string_view input, unsigned modifiers, std::string_view title,
                        std::string_view discoverability) {
    return {std::string(input), modifiers, foundation::T(title),
            foundation::localizedCapitalized(foundation::T(discoverability))};
}

} // namespace

std::string KeypadKeyCommands::decimalSeparator() {
    foundation::NumberFormatter formatter;
    formatter.setNumberStyle(foundation::NumberFormatter::Style::decimal);
    return formatter.decimalSeparator();
}

std::vector<KeypadKeyCommand> KeypadKeyCommands::keyCommands() {
    using namespace KeyModifier;
    std::vector<KeypadKeyCommand> commands;
    // 10 digits, 7 signs, 10 + 4 number pad keys, the decimal key and 13 editing commands make 45.
    commands.reserve(45);
    for (std::string_view digit : kDigits)
        commands.push_back({std::string(digit), none, {}, {}});
    for (std::string_view key : {"/", "-", "+", "*", "%", "(", ")"})
        commands.push_back({std::string(key), none, {}, {}});
    // A number pad press carries its own flag and so has a different modifier set from the plain
    // key, which is why these inputs are listed a second time.
    for (std::string_view digit : kDigits)
        commands.push_back({std::string(digit), numericPad, {}, {}});
    for (std::string_view key : kOperatorKeys)
        commands.push_back({std::string(key), numericPad, {}, {}});
    commands.push_back({decimalSeparator(), none, {}, {}});
    commands.push_back(titled("z", command, "Undo", "Undo"));
    commands.push_back(titled("z", command | shift, "Redo", "Redo"));
    commands.push_back(titled("c", command, "Copy", "Copy"));
    commands.push_back(titled("v", command, "Paste", "Paste"));
    commands.push_back(titled(returnInput, none, "Add to Bookmark", "Add to Bookmarks"));
    // Both untitled variants of Return lead to the same bookmark message as the titled one, since
    // message() ignores the modifiers for this input.
    commands.push_back({std::string(returnInput), option, {}, {}});
    commands.push_back({std::string(returnInput), numericPad, {}, {}});
    commands.push_back(titled("b", command, "Bookmark with Title", "Bookmark with title"));
    commands.push_back(titled(backspaceInput, none, "Backspace", "Backspace"));
    // Unlike the titled Backspace above, this variant clears the whole input.
    commands.push_back({std::string(backspaceInput), option, {}, {}});
    commands.push_back(titled(escapeInput, none, "All Clear", "All Clear"));
    commands.push_back({std::string(escapeInput), option, {}, {}});
    commands.push_back(titled(",", command, "Settings", "Settings"));
    return commands;
}

std::optional<KeypadCommandMessage> KeypadKeyCommands::message(std::string_view input, unsigned modifiers) {
    using M = KeypadMessage;
    if (input.empty()) return std::nullopt;
    const bool exactlyCommand = modifiers == KeyModifier::command;
    // Only Command on its own blocks a digit: Command-5 runs through to the end and sends nothing,
    // while 5 with Shift, Option or the number pad flag still types 5.
    if (isDigit(input) && !exactlyCommand)
        return KeypadCommandMessage{M::kbNumberBtnTapped, std::string(input)};
    // Command-comma stays the settings shortcut where "," is the decimal separator too.
    const bool commaWithCommand = input == "," && (modifiers & KeyModifier::command) != 0;
    // The value is "." whatever the locale shows, because expressions store that decimal point.
    // Where "," is the separator, Command-Shift-comma is held back here, then fails the exact
    // Command test below and sends nothing.
    if (input == decimalSeparator() && !commaWithCommand)
        return KeypadCommandMessage{M::kbDecimalBtnTapped, "."};
    // Signs and brackets match under whatever modifiers are held. The typed ASCII character is
    // replaced by the sign the expression text stores, so "-" is sent as U+2212.
    if (input == "/") return KeypadCommandMessage{M::kbOperatorTapped, std::string(MathManager::divideSign)};
    if (input == "-") return KeypadCommandMessage{M::kbOperatorTapped, std::string(MathManager::minusSign)};
    if (input == "+") return KeypadCommandMessage{M::kbOperatorTapped, std::string(MathManager::plusSign)};
    if (input == "*")
        return KeypadCommandMessage{M::kbOperatorTapped, std::string(MathManager::multiplySign)};
    if (input == "%") return KeypadCommandMessage{M::kbPercentageTapped, "%"};
    if (input == "(") return KeypadCommandMessage{M::kbOpenBracketTapped, "("};
    if (input == ")") return KeypadCommandMessage{M::kbCloseBracketTapped, ")"};
    // Exactly Option clears everything; another set, such as Option-Shift, still sends a single
    // Backspace.
    if (input == backspaceInput)
        return KeypadCommandMessage{modifiers == KeyModifier::option ? M::kbAllClear : M::kbBackspaceTapped,
                                    {}};
    if (input == escapeInput) return KeypadCommandMessage{M::kbAllClear, {}};
    if (input == returnInput) return KeypadCommandMessage{M::kbBookmark, {}};
    // The letter shortcuts compare the complete modifier set. Command-Shift-Z therefore passes the
    // undo test and reaches redo, and Command-Option-C sends nothing.
    if (input == "b" && exactlyCommand) return KeypadCommandMessage{M::kbBookmarkWithTitle, {}};
    if (input == "z" && exactlyCommand) return KeypadCommandMessage{M::kbUndo, {}};
    if (input == "z" && modifiers == (KeyModifier::command | KeyModifier::shift))
        return KeypadCommandMessage{M::kbRedo, {}};
    if (input == "c" && exactlyCommand) return KeypadCommandMessage{M::kbCopy, {}};
    if (input == "v" && exactlyCommand) return KeypadCommandMessage{M::kbPasteWithDisableHaptic, {}};
    if (input == "," && exactlyCommand) return KeypadCommandMessage{M::kbSettingsBtnTapped, {}};
    return std::nullopt;
}
