// Every page of the screen galleries and the action program, each run as its program with the
// host's explore step at each look: the programs print the layout faults of every state a user
// reaches from the page (what its controls open, its lists scrolled to their ends, its fields
// typed into) and the sweep collects them. The programs run with nothing on their PATH, so a link
// or a mail a screen would hand to the desktop starts nothing.
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/tests/support/ProgramRunner.hpp"
#include "app/shell/tests/sweep/Sweep.hpp"
#include "platform/testing/Testing.hpp"

namespace {

using sweep::Look;

// The galleries' programs, from the build tree.
std::vector<std::string> galleries() {
    std::vector<std::string> out;
    const std::string list = VARNEL_GALLERIES;
    for (std::size_t start = 0; start < list.size();) {
        auto end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        out.push_back(varnel_testing::inBuildTree(list.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

class ProgramSweep : public ::testing::TestWithParam<Look> {
  protected:
    varnel_testing::TempHome home;
    varnel_testing::TempDir noPrograms;
    std::vector<std::string> found;

    // Runs the program at the look, exploring `depth` openings deep from where its arguments leave
    // it, and collects what it prints.
    void explore(std::vector<std::string> command, const std::string& where, int depth = 0) {
        const Look& look = GetParam();
        command.insert(command.end(), {"--headless", "--device", look.device});
        if (look.window)
            command.insert(command.end(),
                           {"--resize", std::to_string(static_cast<int>(look.window->width)) + "x" +
                                            std::to_string(static_cast<int>(look.window->height))});
        command.insert(command.end(), {"--explore", std::to_string(depth)});
        varnel_testing::TempDir profile;
        const auto run = program_testing::runProgram(command, profile.path(), false,
                                                     {"PATH=" + noPrograms.path().string()});
        // 1 when faults were printed.
        if (run.status != 0 && run.status != 1)
            found.push_back(where + " ended with " + std::to_string(run.status) + ":\n" + run.out);
        for (const auto& line : program_testing::outputLines(run.out)) {
            if (!line.starts_with("explored: ")) continue;
            const auto bar = line.rfind(" | ");
            found.push_back(
                sweep::report(look, where + " | ", line.substr(10, bar - 10), line.substr(bar + 3)));
        }
    }

    void TearDown() override {
        for (const auto& f : found)
            ADD_FAILURE() << f;
    }
};

TEST_P(ProgramSweep, EveryGalleryPage) {
    const auto programs = galleries();
    ASSERT_GE(programs.size(), 10u);
    const std::string theme = GetParam().light ? "light" : "dark";
    for (const auto& gallery : programs) {
        // Its pages, as its help names them ("Pages: a b (the default) c"); one page when it names none.
        const auto help = program_testing::runProgram({gallery, "--help"}, home.path());
        std::vector<std::string> pages;
        for (const auto& line : program_testing::outputLines(help.out)) {
            if (!line.starts_with("Pages: ")) continue;
            std::string word;
            for (char c : line.substr(7) + " ") {
                if (c != ' ') {
                    word += c;
                    continue;
                }
                if (!word.empty() && word != "(the" && word != "default)") pages.push_back(word);
                word.clear();
            }
        }
        const std::string name = std::filesystem::path(gallery).filename();
        if (pages.empty()) explore({gallery, "--theme", theme}, name);
        for (const auto& page : pages)
            explore({gallery, "--page", page, "--theme", theme}, name + " " + page);
    }
}

// The action program with a text of several amounts in several currencies.
TEST_P(ProgramSweep, TheActionProgram) {
    explore({VARNEL_ACTION_PROGRAM, "--text", "Dinner 12,50 €, taxi 3 USD, hotel £ 120 and 4500 JPY",
             "--appearance", GetParam().light ? "light" : "dark"},
            "varnel-action", 2);
}

INSTANTIATE_TEST_SUITE_P(Looks, ProgramSweep, sweep::looks(), sweep::lookName);

} // namespace
