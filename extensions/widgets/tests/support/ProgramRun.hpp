/*
 * Starts a program, reads everything it writes to standard output through a pipe, and then waits
 * for it to end. The child's environment is a copy of the caller's with the overrides applied,
 * where an empty optional removes a variable. The call blocks until the output is closed and the
 * child has exited; there is no time limit.
 */
#pragma once
// Runs a built program with an argument vector (no shell) and an environment of the test's own
// plus overrides, and collects its standard output and exit status.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace widgets_testing {

struct ProgramResult {
    // Stays -1 when the program could not be started, and is also -1 when a signal ended it.
    int exitCode = -1;
    std::string output;
};

inline ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                                const std::map<std::string, std::optional<std::string>>& overrides = {}) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // Splits at the first equals sign only, so A=b=c keeps b=c as its value.
        auto eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : overrides) {
        if (value)
            env[name] = *value;
        else
            env.erase(name);
    }
    std::vector<std::string> envText;
    for (const auto& [name, value] : env)
        envText.push_back(name + "=" + value);
    // These hold pointers into the strings of envText and args, so they are filled only once those
    // vectors are complete; a later push_back could move the strings and leave the pointers
    // dangling.
    std::vector<char*> envp, argv;
    for (auto& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the new program; the copy that dup2 makes as its
    // standard output does not inherit the flag.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    ProgramResult result;
    if (rc != 0) {
        ::close(pipeFds[0]);
        return result;
    }
    char buffer[4096];
    // Read returns 0 only when no write end is left open, which is why the parent closed its own
    // first.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    // The pipe is drained before waiting, since a child blocked on a full pipe would never exit.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace widgets_testing
