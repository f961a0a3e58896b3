// The program end to end: scripted sessions headless and in a window under a virtual X server.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/shell/tests/support/ProgramRunner.hpp"
#include "platform/testing/Testing.hpp"

using namespace program_testing;

namespace {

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

// The first start under an open umask (000): every folder the program, or a library it starts
// (GStreamer makes its registry's for the walkthrough's clips), makes in the user's home is private.
TEST_F(ProgramTest, AFirstStartUnderAnOpenUmaskLeavesNoFolderOthersCanWrite) {
    varnel_testing::TempDir user;
    ::chmod(user.path().c_str(), 0700);
    varnel_testing::ScopedUmask open(0);
    auto r =
        runProgram({VARNEL_PROGRAM, "--headless", "--dump"}, user.path() / "profile", false,
                   {"HOME=" + user.path().string(), "XDG_CACHE_HOME=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME="});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(std::filesystem::is_directory(user.path() / ".cache" / "gstreamer-1.0")) << r.out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(user.path())) {
        if (!entry.is_directory() || entry.is_symlink()) continue;
        EXPECT_EQ(varnel_testing::modeOf(entry.path()) & 0077, 0u) << entry.path();
    }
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

TEST_F(ProgramTest, EveryScreenGalleryAnswersHelpWithItsPages) {
    std::vector<std::string> galleries;
    std::string list = VARNEL_GALLERIES;
    for (std::size_t start = 0; start < list.size();) {
        auto end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        galleries.push_back(varnel_testing::inBuildTree(list.substr(start, end - start)));
        start = end + 1;
    }
    ASSERT_GE(galleries.size(), 10u);
    varnel_testing::TempDir folder;
    for (const auto& gallery : galleries) {
        auto run = runProgram({gallery, "--help"}, home.path());
        EXPECT_EQ(run.status, 0) << gallery << "\n" << run.out;
        EXPECT_NE(run.out.find("Usage: "), std::string::npos) << gallery << "\n" << run.out;
        // Each names what it shows: its pages, states or files.
        EXPECT_TRUE(run.out.find("Pages:") != std::string::npos ||
                    run.out.find("pages are states") != std::string::npos ||
                    run.out.find("One page.") != std::string::npos ||
                    run.out.find("OUTPUT_FOLDER") != std::string::npos)
            << gallery << "\n"
            << run.out;
    }
    // Nothing was written where the help was asked for.
    EXPECT_FALSE(std::filesystem::exists("--help"));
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
