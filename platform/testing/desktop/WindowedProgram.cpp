/*
 * Spawns a program with a rebuilt environment and both output streams on one pipe, and ends it
 * again. A failed start leaves pid_ and output_ at -1; a successful one keeps the pipe's read end
 * until stop() closes it. stop() puts both back to -1, so the destructor may call it after the
 * test already has.
 */
#include "platform/testing/desktop/WindowedProgram.hpp"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace varnel_testing {

WindowedProgram::WindowedProgram(const std::vector<std::string>& command, const std::string& display,
                                 const std::vector<std::string>& extra) {
    if (command.empty()) return;
    std::vector<std::string> env;
    // Names are compared with their '=', so an extra "LANG=C" replaces an inherited "LANG=" entry
    // but leaves "LANGUAGE=" alone.
    const auto replaced = [&](const std::string& entry) {
        if (entry.starts_with("DISPLAY=")) return true;
        for (const auto& x : extra)
            if (entry.starts_with(x.substr(0, x.find('=') + 1))) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!replaced(*e)) env.emplace_back(*e);
    env.push_back("DISPLAY=" + display);
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> envp, argv;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = command;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, the reader would never see the end of the output after
    // the program exits.
    close(fds[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(fds[0]);
        return;
    }
    output_ = fds[0];
}

WindowedProgram::~WindowedProgram() {
    stop();
}

void WindowedProgram::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // A program stuck after a failed step must not hold the test program forever: it gets
        // ten seconds to end, then it is killed.
        if (const int exited = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0)); exited >= 0) {
            // A process descriptor becomes readable when its process ends, which gives the wait a
            // timeout that waitpid lacks.
            pollfd ended{exited, POLLIN, 0};
            if (poll(&ended, 1, 10'000) == 0) kill(pid_, SIGKILL);
            close(exited);
        }
        // Reaps the child however it ended; only afterwards may its number be forgotten.
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    if (output_ >= 0) close(output_);
    output_ = -1;
}

} // namespace varnel_testing
