// The program end to end: scripted sessions headless and in a window under a virtual X server.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/testing/Testing.hpp"

extern char** environ;

namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
};

struct Started {
    pid_t pid = -1;
    int output = -1; // stdout and stderr together
};

// Starts the command with VARNEL_HOME at `home` and the variables of `extra` ("NAME=value").
Started startProgram(std::vector<std::string> command, const std::filesystem::path& home, bool keepDisplay,
                     const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.starts_with("VARNEL_HOME=") || entry.starts_with("ASAN_OPTIONS=")) continue;
        if (!keepDisplay && (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=")))
            continue;
        if (std::any_of(extra.begin(), extra.end(), [&](const std::string& x) {
                return entry.starts_with(x.substr(0, x.find('=') + 1));
            }))
            continue;
        env.push_back(entry);
    }
    env.push_back("VARNEL_HOME=" + home.string());
    // A sanitizer build of the program: fontconfig's process-long allocations are no finding here.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> envp, argv;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    for (auto& a : command)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    Started started;
    int spawned = posix_spawnp(&started.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return {};
    }
    started.output = pipeFds[0];
    return started;
}

// Runs the command to its end.
ProgramRun runProgram(std::vector<std::string> command, const std::filesystem::path& home,
                      bool keepDisplay = false, const std::vector<std::string>& extra = {}) {
    Started started = startProgram(std::move(command), home, keepDisplay, extra);
    ProgramRun result;
    if (started.pid < 0) return result;
    char buffer[4096];
    ssize_t n;
    while ((n = read(started.output, buffer, sizeof buffer)) > 0)
        result.out.append(buffer, static_cast<std::size_t>(n));
    close(started.output);
    int status = 0;
    waitpid(started.pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::string> outputLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The visible texts of a dump, without the log lines the session printed around them.
std::vector<std::string> dumpLines(const std::string& text) {
    std::vector<std::string> out;
    for (const auto& line : outputLines(text)) {
        bool log = false;
        for (const char* noise :
             {"onstraint", "Download", "download", "latest", "File ", "Forex", "***", "/"})
            log = log || line.find(noise) != std::string::npos;
        if (!log) out.push_back(line);
    }
    return out;
}

bool hasLine(const std::string& text, const std::string& line) {
    for (const auto& l : outputLines(text))
        if (l == line) return true;
    return false;
}

class ProgramTest : public ::testing::Test {
  protected:
    varnel_testing::TempDir home;
};

} // namespace

TEST_F(ProgramTest, HeadlessSessionTypesAndDumpsTheExpressionAndBothAmounts) {
    auto r = runProgram({VARNEL_PROGRAM, "--headless", "--keys", "12+3", "--dump"}, home.path());
    ASSERT_EQ(r.status, 0) << r.out;
    // The expression, its value in the input currency and the converted amount below them.
    auto dump = dumpLines(r.out);
    auto expression = std::find(dump.begin(), dump.end(), "12 + 3");
    ASSERT_NE(expression, dump.end()) << r.out;
    EXPECT_EQ(*(expression - 2), "15");
    ASSERT_NE(expression + 1, dump.end());
    EXPECT_NE((expression + 1)->find("$"), std::string::npos) << *(expression + 1);
}

TEST_F(ProgramTest, OpenURLSetsTheCurrencyPair) {
    auto r =
        runProgram({VARNEL_PROGRAM, "--headless", "--open-url", "quondel://currency_pairs/EUR_JPY", "--dump"},
                   home.path());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(hasLine(r.out, "EUR")) << r.out;
    EXPECT_TRUE(hasLine(r.out, "JPY")) << r.out;
}

TEST_F(ProgramTest, TheLocalesLanguagePicksTheTextsAndEnglishFillsTheGaps) {
    auto english = runProgram({VARNEL_PROGRAM, "--headless", "--dump"}, home.path());
    ASSERT_EQ(english.status, 0) << english.out;
    EXPECT_TRUE(hasLine(english.out, "Settings")) << english.out;
    varnel_testing::TempDir otherHome;
    auto german = runProgram({VARNEL_PROGRAM, "--headless", "--dump"}, otherHome.path(), false,
                             {"LANGUAGE=de_AT:fr", "LANG=en_US.UTF-8"});
    ASSERT_EQ(german.status, 0) << german.out;
    EXPECT_TRUE(hasLine(german.out, "Einstellungen")) << german.out;
    EXPECT_FALSE(hasLine(german.out, "Settings")) << german.out;
    EXPECT_TRUE(hasLine(german.out, "Convert in Your Browser")) << "German lacks it: English\n" << german.out;
}

TEST_F(ProgramTest, HelpListsTheOptionsAndBadOptionsAreRefused) {
    auto help = runProgram({VARNEL_PROGRAM, "--help"}, home.path());
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--device", "--headless", "--keys", "--tap", "--screenshot", "--dump",
                               "--open-url", "--shortcut", "--continue-activity"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(runProgram({VARNEL_PROGRAM, "--headless", "--frobnicate"}, home.path()).status, 64);
    EXPECT_EQ(runProgram({VARNEL_PROGRAM, "--headless", "--shortcut", "launch-rockets"}, home.path()).status,
              64);
    EXPECT_EQ(runProgram({VARNEL_PROGRAM, "--headless", "--open-url"}, home.path()).status, 64);
}

TEST_F(ProgramTest, WindowUnderVirtualDisplayAnswersLikeHeadless) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    auto headless = runProgram({VARNEL_PROGRAM, "--headless", "--keys", "7*6", "--dump"}, home.path());
    varnel_testing::TempDir other;
    auto windowed = runProgram({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", VARNEL_PROGRAM, "--window",
                                "--keys", "7*6", "--dump"},
                               other.path(), true);
    ASSERT_EQ(windowed.status, 0) << windowed.out;
    EXPECT_TRUE(hasLine(windowed.out, "42")) << windowed.out;
    EXPECT_EQ(dumpLines(windowed.out), dumpLines(headless.out));
}

TEST_F(ProgramTest, ASecondInstanceContinuesTheConversionTheFirstOffers) {
    varnel_testing::TempDir runtime, otherHome;
    const std::vector<std::string> env{"XDG_RUNTIME_DIR=" + runtime.path().string()};
    // The first instance types a conversion, prints its screen and stays until told to end.
    Started first = startProgram({VARNEL_PROGRAM, "--headless", "--keys", "12+3", "--dump", "--wait", "120"},
                                 home.path(), false, env);
    ASSERT_GT(first.pid, 0);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while (!hasLine(out, "12 + 3") && (n = read(first.output, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    ASSERT_TRUE(hasLine(out, "12 + 3")) << out;

    // The second one, in a fresh profile of its own, continues it.
    auto second = runProgram({VARNEL_PROGRAM, "--headless", "--continue-activity", "--dump"},
                             otherHome.path(), false, env);
    kill(first.pid, SIGTERM);
    close(first.output);
    waitpid(first.pid, nullptr, 0);
    ASSERT_EQ(second.status, 0) << second.out;
    auto dump = dumpLines(second.out);
    auto expression = std::find(dump.begin(), dump.end(), "12 + 3");
    ASSERT_NE(expression, dump.end()) << second.out;
    EXPECT_EQ(*(expression - 2), "15");

    // Without a running instance that offers one, nothing is continued and the program says so.
    auto alone = runProgram({VARNEL_PROGRAM, "--headless", "--continue-activity", "--dump"}, otherHome.path(),
                            false, env);
    EXPECT_EQ(alone.status, 0);
    EXPECT_NE(alone.out.find("No running instance offers an activity to continue"), std::string::npos)
        << alone.out;
}

// The pad's window turned to landscape by the rotation shortcut shows the bookmark panel beside
// the converter; resized back to portrait it goes again. Headless, and in a window (SDL's
// off-screen driver) where the shortcut resizes the window itself.
TEST_F(ProgramTest, APadWindowTurnedToLandscapeShowsTheBookmarkPanel) {
    for (const char* host : {"--headless", "--window"}) {
        varnel_testing::TempDir profile;
        auto r = runProgram({VARNEL_PROGRAM, host, "--device", "iPad Pro (12.9-inch)", "--tap", "SkipButton",
                             "--dump", "--keys", "{ctrl+right}", "--dump", "--resize", "1024x1366", "--dump"},
                            profile.path(), false, {"SDL_VIDEODRIVER=dummy"});
        ASSERT_EQ(r.status, 0) << host << "\n" << r.out;
        // Three dumps, each ending with the converter's keypad; the panel's texts only in the second.
        std::vector<std::vector<std::string>> dumps(1);
        for (const auto& line : dumpLines(r.out)) {
            dumps.back().push_back(line);
            if (line == "Bookmark Options") dumps.emplace_back();
        }
        ASSERT_GE(dumps.size(), 3u) << r.out;
        auto shows = [](const std::vector<std::string>& dump, const char* text) {
            return std::find(dump.begin(), dump.end(), text) != dump.end();
        };
        EXPECT_FALSE(shows(dumps[0], "List is empty.")) << host;
        EXPECT_TRUE(shows(dumps[1], "List is empty.")) << host;
        EXPECT_FALSE(shows(dumps[2], "List is empty.")) << host;
    }
}
