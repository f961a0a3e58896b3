/*
 * Checks the process-wide text clipboard: plain storage and its change count, a bridge that turns
 * reading and writing over to a desktop clipboard, and a scoped override that replaces the shared
 * board.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ui/Pasteboard.hpp"

using namespace ui;

TEST(Pasteboard, HoldsTextAndBridgesTheDesktopClipboard) {
    auto& board = Pasteboard::general();
    long before = board.changeCount();
    board.setString(std::string("12.5"));
    EXPECT_EQ(board.string(), std::optional<std::string>("12.5"));
    EXPECT_TRUE(board.hasStrings());
    EXPECT_EQ(board.changeCount(), before + 1);
    std::string desktop;
    board.setBridge(Pasteboard::Bridge{[] { return std::optional<std::string>("from desktop"); },
                                       [&](const std::string& s) { desktop = s; }});
    // With a bridge set, reading asks the bridge, so the stored 12.5 is not what comes back.
    EXPECT_EQ(board.string(), std::optional<std::string>("from desktop"));
    board.setString(std::string("out"));
    EXPECT_EQ(desktop, "out");
    // The bridge writes to a local of this test, so it has to be removed before the test ends.
    board.setBridge(std::nullopt);
    board.clear();
    EXPECT_FALSE(board.hasStrings());
}

// Tests give the process its own board for a while; the general one comes back after.
TEST(Pasteboard, AnOverrideStandsInForTheGeneralBoardForItsScope) {
    auto& general = Pasteboard::general();
    general.setString(std::string("kept"));
    {
        foundation::Shared<Pasteboard>::Override scoped(Pasteboard::makeShared());
        EXPECT_NE(&Pasteboard::general(), &general);
        EXPECT_FALSE(Pasteboard::general().hasStrings());
        Pasteboard::general().setString(std::string("scoped"));
    }
    EXPECT_EQ(&Pasteboard::general(), &general);
    EXPECT_EQ(general.string(), std::optional<std::string>("kept"));
    // The general board outlives the test, so its text is cleared for whatever runs next.
    general.clear();
}
