#pragma once
// The program `varnel` run by a test: started in a profile of the test's own (VARNEL_HOME), its
// standard output and error read together, without the display unless asked to keep it.
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace program_testing {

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
                     const std::vector<std::string>& extra);
// Runs the command to its end.
ProgramRun runProgram(std::vector<std::string> command, const std::filesystem::path& home,
                      bool keepDisplay = false, const std::vector<std::string>& extra = {});

std::vector<std::string> outputLines(const std::string& text);
// The visible texts of a dump, without the log lines the session printed around them.
std::vector<std::string> dumpLines(const std::string& text);
bool hasLine(const std::string& text, const std::string& line);

} // namespace program_testing
