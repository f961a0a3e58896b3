/*
 * Exercises the undo manager through a small text holder whose setter registers the call that
 * restores the previous text. That call goes through the same setter, so running an undo registers
 * another action, which the manager has to file as the redo.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/UndoManager.hpp"

namespace {

// A text whose every change registers its inverse, as an editor does.
struct Editor {
    foundation::UndoManager undo;
    std::string text = "a";
    void set(const std::string& next) {
        const std::string previous = text;
        undo.registerUndo([this, previous] { set(previous); });
        text = next;
    }
};

TEST(UndoManager, UndoAndRedoAlternateThroughTheirOwnRegistrations) {
    Editor e;
    e.set("b");
    e.set("c");
    EXPECT_TRUE(e.undo.undo());
    EXPECT_EQ(e.text, "b");
    EXPECT_TRUE(e.undo.canRedo());
    EXPECT_TRUE(e.undo.redo());
    EXPECT_EQ(e.text, "c");
    // Redo went through the setter as well and put its own inverse back, so two undos are
    // available again: c to b, then b to a.
    EXPECT_TRUE(e.undo.undo());
    EXPECT_TRUE(e.undo.undo());
    EXPECT_EQ(e.text, "a");
    EXPECT_FALSE(e.undo.undo());
    EXPECT_EQ(e.undo.redoCount(), 2u);

    // A new edit drops what could be redone.
    e.set("d");
    EXPECT_FALSE(e.undo.canRedo());
    // Only the edit to d is left to undo, because the two earlier edits had already moved to the
    // redo side.
    EXPECT_EQ(e.undo.undoCount(), 1u);
    e.undo.removeAllActions();
    EXPECT_FALSE(e.undo.canUndo());
}

TEST(UndoManager, ReportsWhatItIsDoing) {
    foundation::UndoManager undo;
    std::vector<std::string> seen;
    undo.registerUndo([&] { seen.push_back(undo.isUndoing() ? "undoing" : "other"); });
    undo.undo();
    EXPECT_EQ(seen, std::vector<std::string>{"undoing"});
    EXPECT_FALSE(undo.isUndoing());
    EXPECT_FALSE(undo.redo());
}

} // namespace
