// The program in a real window on a private X server, used as a person at a Linux desktop uses it:
// X key presses and releases, mouse buttons, motion in ordinary steps and wheel notches, sent
// through XTest. What the window shows comes from the program's own dumps; what it stored, from
// its files.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shell/tests/support/ProgramRunner.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/testing/desktop/DesktopInput.hpp"
#include "platform/testing/desktop/VirtualDisplay.hpp"
#include "platform/testing/desktop/WindowDumps.hpp"
#include "platform/testing/desktop/WindowedProgram.hpp"

using varnel_testing::WindowDumps;
using Dump = WindowDumps::Dump;

namespace {

bool has(const Dump& dump, const std::string& line) {
    return WindowDumps::contains(dump, line);
}

std::string joined(const Dump& dump) {
    std::string out;
    for (const auto& line : dump)
        out += line + "\n";
    return out;
}

class DesktopJourney : public ::testing::Test {
    // First, so that it is stopped last: the X connections close before their server ends.
    std::unique_ptr<varnel_testing::VirtualDisplay> display_;

  protected:
    void SetUp() override {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
        display_ = std::make_unique<varnel_testing::VirtualDisplay>();
        if (display_->name().empty()) GTEST_SKIP() << "no virtual display could be started";
    }

    // Starts the program in a window on the display (the phone's size, a point a pixel), after the
    // scripted steps of `steps`, and gives it the keyboard focus. The first dump: the window is up.
    Dump start(std::vector<std::string> steps = {}, std::vector<std::string> environment = {}) {
        std::vector<std::string> command{VARNEL_PROGRAM, "--window", "--device",        "iPhone 14",
                                         "--scale",      "1",        "--dump-on-signal"};
        command.insert(command.end(), steps.begin(), steps.end());
        // A returning user: the first launch's walkthrough was closed before.
        program_testing::runProgram({VARNEL_PROGRAM, "--headless", "--tap", "SkipButton"}, home.path());
        environment.push_back("VARNEL_HOME=" + home.path().string());
        environment.push_back("LANGUAGE=en");
        // A sanitizer build of the program: fontconfig's process-long allocations are no finding here.
        environment.push_back("ASAN_OPTIONS=detect_leaks=0");
        program_ = std::make_unique<varnel_testing::WindowedProgram>(command, display_->name(), environment);
        EXPECT_GT(program_->pid(), 0);
        dumps = std::make_unique<WindowDumps>(program_->pid(), program_->output());
        auto first = dumps->next(120);
        EXPECT_TRUE(first) << dumps->output();
        input = std::make_unique<varnel_testing::DesktopInput>(display_->name());
        EXPECT_TRUE(input->connected());
        EXPECT_TRUE(input->attach(program_->pid())) << dumps->output();
        input->focusProgram();
        // The focus reaches the program: it is active.
        return first.value_or(Dump{});
    }

    // A click of the left button on the middle of `text` as the last dump placed it.
    void click(const std::string& text) {
        auto place = dumps->placeOf(text);
        ASSERT_TRUE(place) << text << " is not on screen";
        input->moveTo(place->x, place->y);
        input->press();
        input->release();
    }

    // The program ends as the desktop ends it; what it stored is then read by the program itself,
    // headless, in the same profile.
    Dump stop() {
        program_.reset();
        return program_testing::dumpLines(
            program_testing::runProgram({VARNEL_PROGRAM, "--headless", "--dump"}, home.path()).out);
    }

    Dump dump() {
        auto d = dumps->request();
        EXPECT_TRUE(d) << dumps->output();
        return d.value_or(Dump{});
    }

    varnel_testing::TempDir home;
    std::unique_ptr<varnel_testing::DesktopInput> input;
    std::unique_ptr<WindowDumps> dumps;

  private:
    std::unique_ptr<varnel_testing::WindowedProgram> program_;
};

} // namespace

// Ctrl is the command key: Ctrl+Z undoes and Ctrl+Shift+Z redoes the last edit, Ctrl+C copies the
// result with its notice, Ctrl+, opens the settings; Ctrl held alone a moment lists the commands
// with their titles, and letting it go hides them.
TEST_F(DesktopJourney, CtrlRunsTheKeyCommandsAndHeldAloneListsThem) {
    start();
    input->type("12+3");
    ASSERT_TRUE(has(dump(), "12 + 3")) << dumps->output();
    input->chord("ctrl+z");
    EXPECT_TRUE(has(dump(), "12 + ")) << dumps->output();
    input->chord("ctrl+shift+z");
    EXPECT_TRUE(has(dump(), "12 + 3")) << dumps->output();
    // Ctrl+C and Ctrl+V through the desktop's clipboard: the result pasted after an operator.
    input->chord("ctrl+c");
    input->type("+");
    input->chord("ctrl+v");
    auto pasted = dump();
    EXPECT_TRUE(std::any_of(pasted.begin(), pasted.end(), [](const std::string& l) {
        return l.rfind("12 + 3 + 19", 0) == 0;
    })) << joined(pasted);

    input->keyDown("Control_L");
    auto listed = dumps->waitFor([](const Dump& d) { return has(d, "Keyboard Shortcuts"); });
    for (const char* line : {"Ctrl+Z", "Undo", "Ctrl+Shift+Z", "Redo", "Ctrl+C", "Copy", "Ctrl+V", "Paste",
                             "Ctrl+B", "Ctrl+,", "Settings", "Esc", "All Clear"})
        EXPECT_TRUE(has(listed, line))
            << line << "\n"
            << joined(listed)
            << dumps->output().substr(dumps->output().size() > 3000 ? dumps->output().size() - 3000 : 0);
    input->keyUp("Control_L");
    EXPECT_FALSE(has(dump(), "Keyboard Shortcuts"));
    input->keyDown("Control_L");
    dumps->waitFor([](const Dump& d) { return has(d, "Keyboard Shortcuts"); });
    input->chord("Escape");
    input->keyUp("Control_L");
    auto after = dump();
    EXPECT_FALSE(has(after, "Keyboard Shortcuts"));
    EXPECT_TRUE(has(after, "12 + 3 + 19.19")) << "Escape only closed the list\n" << joined(after);

    input->chord("ctrl+comma");
    EXPECT_TRUE(has(dump(), "Keyboard Layout")) << dumps->output();
}

// A shortcut's own letter never reaches the field it opens: Super+B (and Ctrl+B) opens the
// title field, and the title saved is what was typed after it.
TEST_F(DesktopJourney, TheBookmarkShortcutsLetterStaysOutOfTheTitle) {
    start();
    input->type("12");
    input->chord("super+b");
    dump();
    input->type("Taxi");
    input->chord("Return");
    dump();
    input->type("7");
    input->chord("ctrl+b");
    dump();
    input->type("Bus");
    input->chord("Return");
    dump();
    const auto stored = program_testing::runProgram(
        {VARNEL_PROGRAM, "--headless", "--open-url", "quondel://bookmarkPage/", "--dump"}, home.path());
    const auto lines = program_testing::dumpLines(stored.out);
    EXPECT_TRUE(has(lines, "Taxi")) << stored.out;
    EXPECT_TRUE(has(lines, "Bus")) << stored.out;
    EXPECT_FALSE(has(lines, "bTaxi")) << stored.out;
}

// A swipe left over the input row in ordinary motion steps undoes, right redoes; a vertical drag
// there still scrolls (the pull shows the refresh header) and undoes nothing.
TEST_F(DesktopJourney, SwipesOverTheInputRowUndoAndRedo) {
    start();
    input->type("45");
    auto before = dump();
    auto row = dumps->placeOf("45");
    ASSERT_TRUE(row) << joined(before);
    // The input sits at the row's right end: the swipes cross the row's left of it.
    const double right = row->x - row->width, left = right - 120;
    input->drag(right, row->y, left, row->y, 12);
    auto undone = dump();
    EXPECT_TRUE(has(undone, "Undo")) << joined(undone);
    EXPECT_TRUE(has(undone, "4")) << joined(undone);
    input->drag(left, row->y, right, row->y, 12);
    auto redone = dump();
    EXPECT_TRUE(has(redone, "Redo")) << joined(redone);
    EXPECT_TRUE(has(redone, "45")) << joined(redone);

    input->moveTo(row->x, row->y);
    input->press();
    input->moveInSteps(row->x + 4, row->y + 150, 15);
    auto pulled = dump();
    input->release();
    EXPECT_FALSE(has(pulled, "Undo")) << joined(pulled);
    EXPECT_TRUE(has(dump(), "45"));
}

// The wheel scrolls what is under the pointer: the currency picker's list moves by notches, down
// and back up, without a tap.
TEST_F(DesktopJourney, TheWheelScrollsTheListUnderThePointer) {
    start();
    click("GBP");
    auto picker = dumps->waitFor([](const Dump& d) { return has(d, "Convert From"); });
    auto euro = dumps->placeOf("EUR");
    ASSERT_TRUE(euro) << joined(picker);
    input->moveTo(euro->x, euro->y);
    input->wheel(-3);
    auto scrolled = dump();
    auto moved = dumps->placeOf("EUR");
    EXPECT_TRUE(!moved || moved->y < euro->y - 60) << joined(scrolled);
    input->wheel(3);
    dump();
    auto back = dumps->placeOf("EUR");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->y, euro->y);
}

// Press, hold and drag with the mouse moves a key of the keypad layout editor and a tile of the
// quick actions (a list that scrolls): the item lifts after the long-press time, follows the
// pointer in steps, and lands where it is let go; the new orders are stored.
TEST_F(DesktopJourney, HoldingAndDraggingReordersKeysAndTiles) {
    start({"--keys", "{ctrl+,}"});
    // Holds `from` until it lifts (grows), drags it onto `to` and lets go.
    auto holdAndDrag = [&](const std::string& from, const std::string& to) {
        auto start = dumps->placeOf(from), end = dumps->placeOf(to);
        ASSERT_TRUE(start && end && !start->covered && !end->covered) << from << " " << to;
        input->moveTo(start->x, start->y);
        input->press();
        dumps->waitFor([&](const Dump&) {
            auto held = dumps->placeOf(from);
            return held && held->width > start->width + 4;
        });
        input->moveInSteps(end->x, end->y, 12);
        input->release();
        dump();
    };
    auto lowerThan = [&](const std::string& a, const std::string& b) {
        auto pa = dumps->placeOf(a), pb = dumps->placeOf(b);
        return pa && pb && (pa->y > pb->y + 4 || (std::abs(pa->y - pb->y) <= 4 && pa->x > pb->x));
    };

    click("Keyboard Layout");
    dumps->waitFor([](const Dump& d) { return has(d, "Restore Defaults"); });
    // The editor's keys, not the keypad behind its sheet.
    holdAndDrag("7", "9");
    EXPECT_TRUE(lowerThan("7", "9")) << joined(dump());
    input->chord("Escape");
    input->chord("Escape");
    dumps->waitFor([](const Dump& d) { return !has(d, "Keyboard Layout"); });

    click("Custom Actions");
    dumps->waitFor([](const Dump& d) { return has(d, "CNY to USD"); });
    holdAndDrag("Camera", "CNY to USD");
    EXPECT_TRUE(lowerThan("Camera", "GBP to USD")) << joined(dump());

    // Started anew: the converter's keypad and the quick actions keep the new orders.
    auto stored = stop();
    auto at = [&](const std::string& key) {
        return std::find(stored.begin(), stored.end(), key) - stored.begin();
    };
    EXPECT_LT(at("9"), at("7")) << joined(stored);
    const auto reopened = program_testing::dumpLines(
        program_testing::runProgram({VARNEL_PROGRAM, "--headless", "--tap", "CustomActionsButton", "--dump"},
                                    home.path())
            .out);
    auto in = [](const Dump& d, const std::string& line) {
        return std::find(d.begin(), d.end(), line) - d.begin();
    };
    EXPECT_GT(in(reopened, "Camera"), in(reopened, "GBP to USD")) << joined(reopened);
}

// The theme screen's rows answer a click on their caption: a click on "Dark Mode" turns dark mode
// off, and the screen turns light.
TEST_F(DesktopJourney, ThemeRowsAnswerAClickOnTheirCaption) {
    start({"--keys", "{ctrl+,}"});
    click("Theme");
    auto themes = dumps->waitFor([](const Dump& d) { return has(d, "Dark Mode"); });
    auto caption = dumps->placeOf("Dark Mode");
    ASSERT_TRUE(caption) << joined(themes);
    // The row's own background, left of its caption.
    const double x = caption->x - caption->width / 2 - 8, y = caption->y;
    const auto dark = input->colourAt(x, y);
    click("Dark Mode");
    dumps->waitFor([&](const Dump&) { return input->colourAt(x, y) != dark; });
    const auto light = input->colourAt(x, y);
    auto brightness = [](std::uint32_t c) { return (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF); };
    EXPECT_GT(brightness(light), brightness(dark) + 300) << std::hex << dark << " " << light;
}

// The share sheet offers what the desktop can do: Copy puts the text and the link on the clipboard
// with the "Copied" notice; Email hands the mail client the subject and body; Open Link opens the
// link; Escape cancels.
TEST_F(DesktopJourney, TheShareSheetCopiesMailsOpensAndCancels) {
    varnel_testing::TempDir bin;
    const auto record = bin.path() / "record";
    auto script = [&](const std::string& name, const std::string& body) {
        std::ofstream(bin.path() / name) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(bin.path() / name, std::filesystem::perms::owner_all);
    };
    script("xdg-mime", "echo mail.desktop");
    script("xdg-email", "echo email >> '" + record.string() + "'; for a in \"$@\"; do echo \"$a\" >> '" +
                            record.string() + "'; done");
    script("xdg-open", "echo open >> '" + record.string() + "'; echo \"$1\" >> '" + record.string() + "'");
    start({"--keys", "{ctrl+,}"}, {"PATH=" + bin.path().string() + ":/usr/bin:/bin"});
    click("Share");
    auto sheet = dumps->waitFor([](const Dump& d) { return has(d, "Open Link"); });
    for (const char* destination : {"Copy", "Email", "Open Link", "Cancel"})
        EXPECT_TRUE(has(sheet, destination)) << destination << "\n" << joined(sheet);
    click("Email");
    dump();
    click("Share");
    dumps->waitFor([](const Dump& d) { return has(d, "Open Link"); });
    click("Open Link");
    dump();
    click("Share");
    dumps->waitFor([](const Dump& d) { return has(d, "Open Link"); });
    click("Copy");
    EXPECT_TRUE(has(dump(), "Copied"));
    const std::string copied = input->clipboardText();
    EXPECT_NE(copied.find(foundation::T("Facebook Share")), std::string::npos) << copied;
    EXPECT_NE(copied.find("\nhttps://"), std::string::npos) << copied;
    dumps->waitFor([](const Dump& d) { return !has(d, "Open Link"); });
    click("Share");
    dumps->waitFor([](const Dump& d) { return has(d, "Open Link"); });
    input->chord("Escape");
    EXPECT_FALSE(has(dump(), "Open Link"));
    std::ifstream in(record);
    std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(recorded.find("email\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("--subject\n" + foundation::T("Email Subject") + "\n"), std::string::npos)
        << recorded;
    // The body's first line is the mail's own greeting.
    const std::string greeting = foundation::T("Email Share");
    EXPECT_NE(recorded.find("--body\n" + greeting.substr(0, greeting.find('\n'))), std::string::npos)
        << recorded;
    EXPECT_NE(recorded.find("open\nhttps://"), std::string::npos) << recorded;
}

// Escape closes what lies on top: the popup of a key held down, then the settings sheet, and over
// it the help menu first.
TEST_F(DesktopJourney, EscapeClosesTheTopmostSheetMenuOrPopup) {
    const auto home = start();
    auto view = dumps->placeOf("View");
    ASSERT_TRUE(view) << joined(home);
    input->moveTo(view->x, view->y);
    input->press();
    auto popup = dumps->waitFor([&](const Dump& d) { return d.size() > home.size(); });
    ASSERT_GT(popup.size(), home.size()) << joined(popup);
    input->chord("Escape");
    input->release();
    EXPECT_EQ(dump(), home) << "the popup stayed, or the called-off press ended in a tap";

    input->type("8");
    input->chord("ctrl+comma");
    dumps->waitFor([](const Dump& d) { return has(d, "Keyboard Layout"); });
    click("Help");
    auto menu = dumps->waitFor([](const Dump& d) { return has(d, "Contact"); });
    ASSERT_TRUE(has(menu, "Contact")) << joined(menu);
    input->chord("Escape");
    auto back = dump();
    EXPECT_FALSE(has(back, "Contact")) << joined(back);
    EXPECT_TRUE(has(back, "Keyboard Layout")) << joined(back);
    input->chord("Escape");
    auto converter = dump();
    EXPECT_FALSE(has(converter, "Keyboard Layout")) << joined(converter);
    EXPECT_TRUE(has(converter, "8")) << "Escape closed the sheet only, the input stays\n"
                                     << joined(converter);
}

// Moving the keyboard focus to another window resigns active: the popup the View key opens while
// it is held closes, though the button is still down. A window manager that hides the window sends
// the app to the background, which closes it too.
TEST_F(DesktopJourney, LosingTheFocusOrTheScreenClosesTheKeypadsPopups) {
    const auto home = start();
    auto view = dumps->placeOf("View");
    ASSERT_TRUE(view) << joined(home);
    auto holdView = [&] {
        input->moveTo(view->x, view->y);
        input->press();
        auto open = dumps->waitFor([&](const Dump& d) { return d.size() > home.size(); });
        ASSERT_GT(open.size(), home.size()) << joined(open);
    };
    holdView();
    input->focusOtherWindow();
    EXPECT_EQ(dumps->waitFor([&](const Dump& d) { return d.size() <= home.size(); }), home);
    input->release();
    EXPECT_EQ(dump(), home) << "the interrupted press ended in a tap";

    // Already inactive, the focus elsewhere: only the trip to the background closes it.
    holdView();
    input->hideProgram();
    input->showProgram();
    EXPECT_EQ(dumps->waitFor([&](const Dump& d) { return d.size() <= home.size(); }), home);
    input->release();
}
