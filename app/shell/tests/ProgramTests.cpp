// The program end to end: scripted sessions headless and in a window under a virtual X server.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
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

// Runs the command with VARNEL_HOME at `home`; stdout and stderr together.
ProgramRun runProgram(std::vector<std::string> command, const std::filesystem::path& home,
                      bool keepDisplay = false) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.starts_with("VARNEL_HOME=") || entry.starts_with("ASAN_OPTIONS=")) continue;
        if (!keepDisplay && (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=")))
            continue;
        env.push_back(entry);
    }
    env.push_back("VARNEL_HOME=" + home.string());
    // A sanitizer build of the program: fontconfig's process-long allocations are no finding here.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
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
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    ProgramRun result;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.out.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    if (spawned != 0) return result;
    int status = 0;
    waitpid(pid, &status, 0);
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

TEST_F(ProgramTest, HelpListsTheOptionsAndBadOptionsAreRefused) {
    auto help = runProgram({VARNEL_PROGRAM, "--help"}, home.path());
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"--device", "--headless", "--keys", "--tap", "--screenshot", "--dump", "--open-url", "--shortcut"})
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
