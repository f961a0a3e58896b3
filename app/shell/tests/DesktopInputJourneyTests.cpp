// The program in a real window on a private X server, used as a person at a Linux desktop uses it:
// X key presses and releases, mouse buttons, motion in ordinary steps and wheel notches, sent
// through XTest. What the window shows comes from the program's own dumps; what it stored, from
// its files.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/shell/tests/support/ProgramRunner.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/testing/desktop/DesktopInput.hpp"
#include "platform/testing/desktop/VirtualDisplay.hpp"
#include "platform/testing/desktop/WindowDumps.hpp"

using varnel_testing::WindowDumps;
using Dump = WindowDumps::Dump;

namespace {

[[maybe_unused]] bool has(const Dump& dump, const std::string& line) {
    return WindowDumps::contains(dump, line);
}

std::string joined(const Dump& dump) {
    std::string out;
    for (const auto& line : dump)
        out += line + "\n";
    return out;
}

class DesktopJourney : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
        display_ = std::make_unique<varnel_testing::VirtualDisplay>();
        if (display_->name().empty()) GTEST_SKIP() << "no virtual display could be started";
    }

    void TearDown() override {
        if (program_.pid > 0) {
            kill(program_.pid, SIGTERM);
            int status = 0;
            waitpid(program_.pid, &status, 0);
        }
        if (program_.output >= 0) close(program_.output);
    }

    // Starts the program in a window on the display (the phone's size, a point a pixel), after the
    // scripted steps of `steps`, and gives it the keyboard focus. The first dump: the window is up.
    Dump start(std::vector<std::string> steps = {}, std::vector<std::string> environment = {}) {
        std::vector<std::string> command{VARNEL_PROGRAM, "--window", "--device", "iPhone 14", "--scale", "1",
                                         "--dump-on-signal"};
        command.insert(command.end(), steps.begin(), steps.end());
        environment.push_back("DISPLAY=" + display_->name());
        program_ = program_testing::startProgram(command, home.path(), true, environment);
        EXPECT_GT(program_.pid, 0);
        dumps = std::make_unique<WindowDumps>(program_.pid, program_.output);
        auto first = dumps->next(120);
        EXPECT_TRUE(first) << dumps->output();
        input = std::make_unique<varnel_testing::DesktopInput>(display_->name());
        EXPECT_TRUE(input->connected());
        EXPECT_TRUE(input->attach(program_.pid)) << dumps->output();
        input->focusProgram();
        // The focus reaches the program: it is active.
        return first.value_or(Dump{});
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
    std::unique_ptr<varnel_testing::VirtualDisplay> display_;
    program_testing::Started program_;
};

} // namespace

TEST_F(DesktopJourney, Explore) {
    auto first = start();
    std::cout << joined(first) << "----\n";
    input->type("12+3");
    std::cout << joined(dump()) << "----\n";
    input->chord("ctrl+z");
    std::cout << joined(dump()) << "----\n";
}
