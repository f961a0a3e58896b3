// The hand-off as the desktop runs it: `xdg-open` (here a stand-in on PATH) that keeps the app in
// the foreground and never ends. The screen must not wait for it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "extensions/action/URLOpener.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/widgets/ProcessRunner.hpp"

namespace {

// A folder first on PATH whose `xdg-open` writes its pid and link into a named pipe, then runs on
// (as a handler in the foreground does) for longer than any test, until the test ends it.
class ForegroundHandler {
  public:
    ForegroundHandler() {
        const auto pipe = folder_.path() / "started";
        mkfifo(pipe.c_str(), 0600);
        // Open before the handler starts, so its write never waits for a reader.
        reader_ = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        const auto script = folder_.path() / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\necho \"$$ $1\" > '" << pipe.string() << "'\nexec sleep 90\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    ~ForegroundHandler() {
        if (pid_ > 0) kill(pid_, SIGKILL);
        if (reader_ >= 0) ::close(reader_);
    }

    // The link the handler was started with; empty when it did not start within the limit.
    std::string link(double limitSeconds = 30) {
        std::string line;
        pollfd p{reader_, POLLIN, 0};
        char buffer[512];
        while (line.find('\n') == std::string::npos &&
               poll(&p, 1, static_cast<int>(limitSeconds * 1000)) > 0) {
            ssize_t n = ::read(reader_, buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        const auto space = line.find(' ');
        if (space == std::string::npos) return {};
        pid_ = std::atoi(line.substr(0, space).c_str());
        return line.substr(space + 1, line.find('\n') - space - 1);
    }
    // Whether the handler still runs (it never ends by itself).
    bool running() const { return pid_ > 0 && kill(pid_, 0) == 0; }

  private:
    varnel_testing::TempDir folder_;
    int reader_ = -1;
    varnel_testing::ScopedEnv path_{"PATH", folder_.path().string() + ":/usr/bin:/bin"};
    pid_t pid_ = 0;
};

} // namespace

TEST(HandOffLaunch, ReturnsAtOnceWhileTheHandlerKeepsRunning) {
    ForegroundHandler handler;
    URLOpener opener;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(opener.open("varnel://convert?inputCurrency=EUR&outputCurrency=USD&inputNumber=12.5"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0);
    EXPECT_EQ(handler.link(), "varnel://convert?inputCurrency=EUR&outputCurrency=USD&inputNumber=12.5");
    EXPECT_TRUE(handler.running());

    // No handler at all: nothing starts, and the screen is told so.
    varnel_testing::ScopedEnv nowhere{"PATH", "/nonexistent"};
    EXPECT_FALSE(opener.open("varnel://"));
}

TEST(HandOffLaunch, TheActionProgramStaysOpenAndAnswersAfterTheHandOff) {
    ForegroundHandler handler;
    varnel_testing::TempHome home;
    // A sanitized program: the font libraries' process-long allocations are no finding.
    varnel_testing::ScopedEnv quietSanitizer{"ASAN_OPTIONS", "detect_leaks=0"};
    // The screen shows the amount, hands it to the app, and is still there to list its texts.
    auto run = widgets::ProcessRunner::run(
        {VARNEL_ACTION_PROGRAM, "--headless", "--text", "Total 12,50 €", "--tap", "appBtn", "--dump"}, 120,
        4u << 20, true);
    ASSERT_EQ(run.status, widgets::ProcessOutcome::Status::exited) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Open in Varnel"), std::string::npos) << run.output;
    EXPECT_EQ(handler.link(), "varnel://convert?inputCurrency=EUR&outputCurrency=USD&inputNumber=12.5");
    EXPECT_TRUE(handler.running());
}
