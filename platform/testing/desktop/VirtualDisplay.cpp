/*
 * Runs Xvfb as a child process and learns its display number through a pipe. The constructor
 * spawns the server, reads characters up to a newline and stores them as ":N"; a failure before
 * that leaves name_ empty. pid_ is separate from the name: it tells the destructor whether there
 * is a child to end and reap, even when no number came.
 */
#include "platform/testing/desktop/VirtualDisplay.hpp"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace varnel_testing {

VirtualDisplay::VirtualDisplay(int width, int height) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // The server writes its display number to this descriptor when it is ready.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args{"Xvfb", "-displayfd", "3",   "-screen", "0",
                                  screen, "-nolisten",  "tcp", "-noreset"};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a server that dies early ends the read below instead of
    // leaving it to wait.
    close(fds[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(fds[0]);
        return;
    }
    std::string number;
    // A generous deadline for a loaded machine; the server answers as soon as it listens.
    pollfd p{fds[0], POLLIN, 0};
    // The 60 seconds bound the wait for each byte, not the whole number; '9', '9', newline gives
    // ":99".
    while (poll(&p, 1, 60000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) return;
    name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

} // namespace varnel_testing
