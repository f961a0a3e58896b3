// The hand-off as the desktop runs it: the app found beside the action (an install), in the build
// tree, or on PATH before the desktop's `xdg-open`; an app that stays in the foreground and never
// ends (here a stand-in) must not hold the screen, and an app that cannot be opened is said on it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extensions/action/URLOpener.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Defaults.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/widgets/ProcessRunner.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLink = "varnel://convert?inputCurrency=EUR&outputCurrency=USD&inputNumber=12.5";

// Stand-ins for the programs a hand-off starts, in a folder of their own: each writes its pid and
// arguments into a named pipe, then runs on (as an app in the foreground does) for longer than any
// test, until the test ends it, or ends at once with a chosen status.
class StandIns {
  public:
    StandIns() {
        const auto pipe = folder_.path() / "started";
        mkfifo(pipe.c_str(), 0600);
        // Open before a stand-in starts, so its write never waits for a reader; a writer of our
        // own keeps the pipe from reading as ended between two stand-ins.
        reader_ = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        writer_ = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    }
    ~StandIns() {
        for (pid_t pid : pids_)
            kill(pid, SIGKILL);
        if (writer_ >= 0) ::close(writer_);
        if (reader_ >= 0) ::close(reader_);
    }
    const fs::path& folder() const { return folder_.path(); }

    // A program `name` that stays (no status) or ends with `status`.
    void add(const std::string& name, std::optional<int> status = std::nullopt) {
        const auto script = folder_.path() / name;
        std::ofstream(script) << "#!/bin/sh\necho \"$$ $*\" > '" << (folder_.path() / "started").string()
                              << "'\n"
                              << (status ? "exit " + std::to_string(*status) : std::string("exec sleep 90"))
                              << "\n";
        fs::permissions(script, fs::perms::owner_all);
    }

    // The arguments the stand-in was started with; empty when none started within the limit.
    std::string arguments(double limitSeconds = 30) {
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
        pids_.push_back(std::atoi(line.substr(0, space).c_str()));
        return line.substr(space + 1, line.find('\n') - space - 1);
    }
    // Whether the latest stand-in still runs.
    bool running() const { return !pids_.empty() && kill(pids_.back(), 0) == 0; }

  private:
    varnel_testing::TempDir folder_;
    int reader_ = -1, writer_ = -1;
    std::vector<pid_t> pids_;
};

// The action program as an install has it, in `folder`: <folder>/bin/varnel-action beside the
// stand-ins (linked into bin) and the resources in <folder>/share/varnel.
fs::path installedAction(const fs::path& folder) {
    const auto bin = folder / "bin";
    fs::create_directories(bin);
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() &&
            (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none)
            fs::create_symlink(entry.path(), bin / entry.path().filename());
    const auto share = folder / "share" / "varnel";
    fs::create_directories(share);
    for (const auto& bundle : fs::directory_iterator(foundation::Bundle::codeResourcePath().value()))
        fs::create_directory_symlink(bundle.path(), share / bundle.path().filename());
    const auto program = bin / "varnel-action";
    std::error_code ec;
    fs::create_hard_link(VARNEL_ACTION_PROGRAM, program, ec);
    if (ec) fs::copy_file(VARNEL_ACTION_PROGRAM, program);
    return program;
}

// The action run headless on a text with an amount: the app button tapped, then the screen's texts.
widgets::ProcessOutcome handOff(const fs::path& program) {
    // A sanitized program: the font libraries' process-long allocations are no finding.
    varnel_testing::ScopedEnv quietSanitizer{"ASAN_OPTIONS", "detect_leaks=0"};
    varnel_testing::ScopedEnv noDisplay{"DISPLAY", std::nullopt}, noWayland{"WAYLAND_DISPLAY", std::nullopt};
    return widgets::ProcessRunner::run(
        {program.string(), "--headless", "--text", "Total 12,50 €", "--tap", "appBtn", "--dump"}, 120,
        4u << 20, true);
}

} // namespace

TEST(HandOffLaunch, TheAppComesBeforeTheDesktopsHandlerAndNeitherIsWaitedFor) {
    StandIns handlers;
    handlers.add("varnel");
    handlers.add("xdg-open");
    varnel_testing::ScopedEnv path{"PATH", handlers.folder().string() + ":/usr/bin:/bin"};
    URLOpener opener(std::vector<fs::path>{}); // PATH only
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(opener.open(kLink));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0);
    EXPECT_EQ(handlers.arguments(), std::string("--open-url ") + kLink);
    EXPECT_TRUE(handlers.running());

    // No app anywhere: the desktop's handler; one that fails reports it.
    fs::remove(handlers.folder() / "varnel");
    handlers.add("xdg-open", 3);
    std::optional<bool> ended;
    EXPECT_TRUE(opener.open(kLink, [&](bool succeeded) { ended = succeeded; }));
    EXPECT_EQ(handlers.arguments(), kLink);
    EXPECT_TRUE(foundation::RunLoop::main().runUntil([&] { return ended.has_value(); }, 30));
    EXPECT_EQ(ended, false);

    // Nothing to start at all.
    varnel_testing::ScopedEnv nowhere{"PATH", "/nonexistent"};
    ended.reset();
    EXPECT_FALSE(opener.open(kLink, [&](bool succeeded) { ended = succeeded; }));
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(ended, false);
}

TEST(HandOffLaunch, InstalledTheActionOpensTheAppBesideItAndStaysOpen) {
    StandIns programs;
    programs.add("varnel");
    varnel_testing::TempHome home;
    // The screen shows the amount, hands it to the app, and is still there to list its texts.
    auto run = handOff(installedAction(programs.folder()));
    ASSERT_EQ(run.status, widgets::ProcessOutcome::Status::exited) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Open in Varnel"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Cannot Open Varnel"), std::string::npos) << run.output;
    EXPECT_EQ(programs.arguments(), std::string("--open-url ") + kLink);
    EXPECT_TRUE(programs.running());
}

TEST(HandOffLaunch, WhenTheAppCannotBeOpenedTheScreenSaysSo) {
    StandIns programs;
    programs.add("varnel", 1);
    varnel_testing::TempHome home;
    auto run = handOff(installedAction(programs.folder()));
    ASSERT_EQ(run.status, widgets::ProcessOutcome::Status::exited) << run.output;
    EXPECT_NE(run.output.find("Cannot Open Varnel"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Varnel was not found or could not start."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("could not open the link (status 1)"), std::string::npos) << run.output;
}

// Started from the build tree, the action finds the app built beside it there, which opens on the
// conversion and keeps it as the user's pair.
TEST(HandOffLaunch, FromTheBuildTreeTheRealAppOpensOnTheConversion) {
    varnel_testing::TempHome home;
    varnel_testing::ScopedEnv path{"PATH", "/usr/bin:/bin"};
    auto run = handOff(VARNEL_ACTION_PROGRAM);
    ASSERT_EQ(run.status, widgets::ProcessOutcome::Status::exited) << run.output;
    EXPECT_EQ(run.output.find("Cannot Open Varnel"), std::string::npos) << run.output;
    const auto stored = [](const char* key) {
        return foundation::Defaults(foundation::Defaults::suiteFile(foundation::kAppGroupIdentifier))
            .stringForKey(key);
    };
    EXPECT_TRUE(foundation::RunLoop::main().runUntil(
        [&] { return stored("inputCurrencyCode") == "EUR" && stored("outputCurrencyCode") == "USD"; }, 60));
}
