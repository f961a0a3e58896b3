/*
 * Checks the table of hardware-keyboard commands and the translation of a key press into a keypad
 * message. The table is tested by size and by samples at fixed positions, the translation by pairs
 * of input and modifiers with the message expected, or none. Both depend on the locale's decimal
 * separator, so the last test repeats the affected cases with a comma as separator.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/converter/KeypadKeyCommands.hpp"
#include "platform/testing/Testing.hpp"

namespace {

using M = KeypadMessage;
namespace K = KeyModifier;
using Message = std::optional<KeypadCommandMessage>;

TEST(KeypadKeyCommands, FortyFiveCommandsInOrder) {
    const auto commands = KeypadKeyCommands::keyCommands();
    // Stops the test when the size is wrong, because the lines below index up to 44.
    ASSERT_EQ(commands.size(), 45u);
    EXPECT_EQ(commands[0], (KeypadKeyCommand{"1", K::none, "", ""}));
    EXPECT_EQ(commands[16], (KeypadKeyCommand{")", K::none, "", ""}));
    // The digit "1" comes a second time with the numeric-pad modifier: the same key on the pad is
    // a separate command. A command inserted earlier in the list shifts this and every later index
    // checked here.
    EXPECT_EQ(commands[17], (KeypadKeyCommand{"1", K::numericPad, "", ""}));
    EXPECT_EQ(commands[30], (KeypadKeyCommand{"*", K::numericPad, "", ""}));
    // This entry is the decimal separator, so its input varies with the locale; the position stays
    // the same.
    EXPECT_EQ(commands[31], (KeypadKeyCommand{".", K::none, "", ""}));
    EXPECT_EQ(commands[32], (KeypadKeyCommand{"z", K::command, "Undo", "Undo"}));
    EXPECT_EQ(commands[33], (KeypadKeyCommand{"z", K::command | K::shift, "Redo", "Redo"}));
    // Return is listed more than once, and the numeric-pad entry at 38 carries no titles while
    // this one does.
    EXPECT_EQ(commands[36], (KeypadKeyCommand{"\r", K::none, "Add to Bookmark", "Add To Bookmarks"}));
    EXPECT_EQ(commands[38], (KeypadKeyCommand{"\r", K::numericPad, "", ""}));
    EXPECT_EQ(commands[39],
              (KeypadKeyCommand{"b", K::command, "Bookmark with Title", "Bookmark With Title"}));
    EXPECT_EQ(commands[41], (KeypadKeyCommand{"\b", K::option, "", ""}));
    EXPECT_EQ(commands[42], (KeypadKeyCommand{"UIKeyInputEscape", K::none, "All Clear", "All Clear"}));
    EXPECT_EQ(commands[44], (KeypadKeyCommand{",", K::command, "Settings", "Settings"}));
}

TEST(KeypadKeyCommands, KeyPressesMapToKeypadMessages) {
    struct Row {
        const char* input;
        unsigned modifiers;
        Message message;
    };
    // Modifiers can change the meaning or remove it: Command with "7" sends nothing, yet Command
    // and Shift with "7" still types the digit. Option with backspace clears all, but adding Shift
    // turns it back into a plain backspace. Typed ASCII signs become the keypad's own, so "/" is
    // sent as "÷" and "-" as U+2212.
    const Row rows[] = {
        {"7", K::none, KeypadCommandMessage{M::kbNumberBtnTapped, "7"}},
        {"7", K::numericPad, KeypadCommandMessage{M::kbNumberBtnTapped, "7"}},
        {"7", K::command, std::nullopt},
        {"7", K::command | K::shift, KeypadCommandMessage{M::kbNumberBtnTapped, "7"}},
        {".", K::none, KeypadCommandMessage{M::kbDecimalBtnTapped, "."}},
        {",", K::none, std::nullopt},
        {"/", K::numericPad, KeypadCommandMessage{M::kbOperatorTapped, "\u00F7"}},
        {"-", K::none, KeypadCommandMessage{M::kbOperatorTapped, "\u2212"}},
        {"+", K::shift, KeypadCommandMessage{M::kbOperatorTapped, "+"}},
        {"*", K::none, KeypadCommandMessage{M::kbOperatorTapped, "\u00D7"}},
        {"%", K::shift, KeypadCommandMessage{M::kbPercentageTapped, "%"}},
        {"(", K::shift, KeypadCommandMessage{M::kbOpenBracketTapped, "("}},
        {")", K::shift, KeypadCommandMessage{M::kbCloseBracketTapped, ")"}},
        {"\b", K::none, KeypadCommandMessage{M::kbBackspaceTapped, ""}},
        {"\b", K::option, KeypadCommandMessage{M::kbAllClear, ""}},
        {"\b", K::option | K::shift, KeypadCommandMessage{M::kbBackspaceTapped, ""}},
        {"UIKeyInputEscape", K::none, KeypadCommandMessage{M::kbAllClear, ""}},
        {"UIKeyInputEscape", K::option, KeypadCommandMessage{M::kbAllClear, ""}},
        {"\r", K::none, KeypadCommandMessage{M::kbBookmark, ""}},
        {"\r", K::option, KeypadCommandMessage{M::kbBookmark, ""}},
        {"\r", K::numericPad, KeypadCommandMessage{M::kbBookmark, ""}},
        {"b", K::command, KeypadCommandMessage{M::kbBookmarkWithTitle, ""}},
        {"b", K::none, std::nullopt},
        {"z", K::command, KeypadCommandMessage{M::kbUndo, ""}},
        {"z", K::command | K::shift, KeypadCommandMessage{M::kbRedo, ""}},
        {"z", K::command | K::option, std::nullopt},
        {"c", K::command, KeypadCommandMessage{M::kbCopy, ""}},
        {"c", K::command | K::shift, std::nullopt},
        {"v", K::command, KeypadCommandMessage{M::kbPasteWithDisableHaptic, ""}},
        {",", K::command, KeypadCommandMessage{M::kbSettingsBtnTapped, ""}},
        {"", K::none, std::nullopt},
        {"q", K::none, std::nullopt},
    };
    for (const Row& row : rows) {
        // The modifiers are part of the trace because several rows share one input and differ only
        // in them.
        SCOPED_TRACE(std::string(row.input) + " " + std::to_string(row.modifiers));
        EXPECT_EQ(KeypadKeyCommands::message(row.input, row.modifiers), row.message);
    }
}

TEST(KeypadKeyCommands, CommaAsDecimalSeparatorKeepsCommandCommaForTheSettings) {
    // Pinned before the first call, since both the command list and the translation look at the
    // separator.
    varnel_testing::PinnedLocale locale("de_DE");
    EXPECT_EQ(KeypadKeyCommands::keyCommands()[31].input, ",");
    // The key is a comma but the message carries a point, so the receiver gets the same value in
    // either locale.
    EXPECT_EQ(KeypadKeyCommands::message(",", K::none), (Message{{M::kbDecimalBtnTapped, "."}}));
    EXPECT_EQ(KeypadKeyCommands::message(",", K::command), (Message{{M::kbSettingsBtnTapped, ""}}));
    // The point is no second way to type the separator here; it stops being a key at all.
    EXPECT_EQ(KeypadKeyCommands::message(".", K::none), std::nullopt);
}

} // namespace
