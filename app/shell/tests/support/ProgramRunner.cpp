/*
 * Starts a program with an environment built for the test, collects what it prints through one
 * pipe and splits that into lines to compare. startProgram leaves the process running and hands
 * its pid and the pipe's read end to the caller; runProgram builds on it, reading to the end and
 * then reaping the process. The line helpers work on the collected text alone.
 */
#include "app/shell/tests/support/ProgramRunner.hpp"

#include <algorithm>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace program_testing {

Started startProgram(std::vector<std::string> command, const std::filesystem::path& home, bool keepDisplay,
                     const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // Both are set anew below; keeping the inherited ones would leave two entries of the same
        // name.
        if (entry.starts_with("VARNEL_HOME=") || entry.starts_with("ASAN_OPTIONS=")) continue;
        if (!keepDisplay && (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=")))
            continue;
        // The prefix compared includes the "=", so "LANG=C" replaces LANG but leaves LANGUAGE
        // alone. An entry of `extra` must contain "=": without it the prefix is empty and every
        // inherited variable is dropped.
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
    // These arrays point into the strings of `env` and `command`, which must not change until the
    // spawn is done. Both end with a null pointer, as exec requires.
    std::vector<char*> envp, argv;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    for (auto& a : command)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child, which is left with just the
    // copies made onto its standard output and error.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    Started started;
    int spawned = posix_spawnp(&started.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or reading would never come to an end of file.
    close(pipeFds[1]);
    // posix_spawnp returns an error number and does not set a pid to rely on, so a fresh Started
    // with pid -1 reports the failure.
    if (spawned != 0) {
        close(pipeFds[0]);
        return {};
    }
    started.output = pipeFds[0];
    return started;
}

ProgramRun runProgram(std::vector<std::string> command, const std::filesystem::path& home, bool keepDisplay,
                      const std::vector<std::string>& extra) {
    Started started = startProgram(std::move(command), home, keepDisplay, extra);
    ProgramRun result;
    if (started.pid < 0) return result;
    char buffer[4096];
    ssize_t n;
    // Reads everything before waiting: a child that fills the pipe would block, and waiting for it
    // first would never end.
    while ((n = read(started.output, buffer, sizeof buffer)) > 0)
        result.out.append(buffer, static_cast<std::size_t>(n));
    close(started.output);
    int status = 0;
    waitpid(started.pid, &status, 0);
    // A program ended by a signal gives -1, the same as one that could not be started.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Empty lines inside the text are kept, but a final newline adds none: "a\n\nb\n" gives "a", ""
// and "b".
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

std::vector<std::string> dumpLines(const std::string& text) {
    std::vector<std::string> out;
    for (const auto& line : outputLines(text)) {
        bool log = false;
        // A match anywhere drops the line, so a visible text containing a slash or "latest" is
        // lost too. "onstraint" catches both spellings of its first letter.
        for (const char* noise :
             {"onstraint", "Download", "download", "latest", "File ", "Forex", "***", "/"})
            log = log || line.find(noise) != std::string::npos;
        if (!log) out.push_back(line);
    }
    return out;
}

// The whole line has to match; a part of it is not enough.
bool hasLine(const std::string& text, const std::string& line) {
    for (const auto& l : outputLines(text))
        if (l == line) return true;
    return false;
}

} // namespace program_testing
