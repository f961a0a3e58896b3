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
    EXPECT_EQ(board.string(), std::optional<std::string>("from desktop"));
    board.setString(std::string("out"));
    EXPECT_EQ(desktop, "out");
    board.setBridge(std::nullopt);
    board.clear();
    EXPECT_FALSE(board.hasStrings());
}

//@PASTEBOARD_NEW@
