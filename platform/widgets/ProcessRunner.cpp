/*
 * Starts programs with posix_spawnp and follows them to their end. A captured run reads the
 * child's output through a pipe until it closes, then waits for the exit; a kill on the way is
 * followed by a blocking waitpid, so the child is collected before the outcome is returned. A
 * launched program is waited for only briefly and may go on running, and its pid is then collected
 * by a later reap. The helpers above the class methods share one steady-clock deadline, which
 * changes to the wall clock do not move.
 */
#include "platform/widgets/ProcessRunner.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace widgets {
namespace {

using Clock = std::chrono::steady_clock;

// The result points into the strings of `argv`, which must outlive it and stay unchanged until the
// spawn. The closing null marks the end of the vector for the spawn call.
std::vector<char*> argumentVector(std::vector<std::string>& argv) {
    std::vector<char*> out;
    for (auto& a : argv)
        out.push_back(a.data());
    out.push_back(nullptr);
    return out;
}

// Never negative, since poll takes a negative timeout as no limit at all. Part milliseconds are
// cut off: 1.9 ms left gives 1.
int millisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

bool cancelled(const ProcessCancel* cancel) {
    return cancel && cancel->isCancelled();
}

// Waits for the child to end until the deadline or a cancel; true when it ended (status filled).
bool waitUntil(pid_t pid, Clock::time_point deadline, int& status, const ProcessCancel* cancel = nullptr) {
    for (;;) {
        // WNOHANG returns 0 while the child still runs, so this looks without blocking. It comes
        // before the deadline check, so even a wait of zero looks once.
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return true;
        if (r < 0 && errno != EINTR) return true;
        if (Clock::now() >= deadline || cancelled(cancel)) return false;
        // No child-exit descriptor without signals; a short poll on nothing paces the wait.
        poll(nullptr, 0, std::min(10, millisecondsLeft(deadline)));
    }
}

} // namespace

ProcessOutcome ProcessRunner::run(const std::vector<std::string>& arguments, double timeoutSeconds,
                                  std::size_t outputLimit, bool withStandardError,
                                  const ProcessCancel* cancel) {
    ProcessOutcome out;
    if (arguments.empty()) {
        out.reason = "no program";
        return out;
    }
    if (cancelled(cancel)) {
        out.status = ProcessOutcome::Status::cancelled;
        return out;
    }
    int fds[2];
    // Close-on-exec keeps both pipe ends out of programs that other threads start meanwhile; a
    // stray copy of the write end would hold back the end of output. The copies made by dup2 lack
    // the flag, so the child keeps its standard output.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        out.reason = std::strerror(errno);
        return out;
    }
    std::vector<std::string> argv = arguments;
    auto cargv = argumentVector(argv);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    if (withStandardError) posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, the read below would never see the end of the output.
    close(fds[1]);
    // posix_spawnp returns the error number itself, so strerror takes `rc` and not errno.
    if (rc != 0) {
        close(fds[0]);
        out.reason = arguments[0] + ": " + std::strerror(rc);
        return out;
    }
    // Seconds become whole milliseconds, so 1.5 gives 1500. The wait for the exit after the output
    // closes uses this same deadline.
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(static_cast<long long>(timeoutSeconds * 1000));
    bool killed = false;
    char buffer[65536];
    const int cancelFd = cancel ? cancel->descriptor() : -1;
    for (;;) {
        // A negative descriptor is left out by poll; without one the flag is looked at every 20 ms.
        pollfd p[2]{{fds[0], POLLIN, 0}, {cancelFd, POLLIN, 0}};
        int wait = millisecondsLeft(deadline);
        if (cancel && cancelFd < 0) wait = std::min(wait, 20);
        int ready = poll(p, 2, wait);
        if (ready < 0 && errno == EINTR) continue;
        // The flag decides, not the descriptor's event, so one check serves tokens with and
        // without a descriptor. A cancel also wins over output that is ready at the same time.
        if (cancelled(cancel)) {
            out.status = ProcessOutcome::Status::cancelled;
            killed = true;
            break;
        }
        if (ready == 0) {
            // Nothing ready need not mean the time is up: with 5000 ms left and the 20 ms cap,
            // poll returns early and the loop goes round again.
            if (millisecondsLeft(deadline) > 0) continue;
            out.status = ProcessOutcome::Status::timedOut;
            killed = true;
            break;
        }
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.output.append(buffer, static_cast<std::size_t>(n));
        // The chunk is appended before the check, so the output can end up longer than the limit:
        // with a limit of 100, a read of 150 bytes keeps all 150 and reports tooLong. Exactly 100
        // bytes pass.
        if (out.output.size() > outputLimit) {
            out.status = ProcessOutcome::Status::tooLong;
            killed = true;
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    if (killed) {
        // SIGKILL cannot be caught or ignored, so the blocking wait follows it directly and leaves
        // no zombie. The outcome was set when the loop ended, so the wait status is not looked at.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return out;
    }
    // Standard output closed: the program ends now, or closed it and hangs; the same limit holds.
    if (!waitUntil(pid, deadline, status, cancel)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        // waitUntil gives false both for a cancel and for the deadline; the flag tells them apart.
        out.status = cancelled(cancel) ? ProcessOutcome::Status::cancelled : ProcessOutcome::Status::timedOut;
        return out;
    }
    if (WIFEXITED(status)) {
        out.status = ProcessOutcome::Status::exited;
        out.exitCode = WEXITSTATUS(status);
    } else {
        out.status = ProcessOutcome::Status::signalled;
    }
    return out;
}

// Unlike run, this does not kill a program that outlasts the wait. The pid is returned whether the
// program has been collected here or still runs. A program ended by a signal within the wait also
// leaves `exitCode` at -1.
pid_t ProcessRunner::launch(const std::vector<std::string>& arguments, double waitSeconds, int& exitCode) {
    exitCode = -1;
    if (arguments.empty()) return -1;
    std::vector<std::string> argv = arguments;
    auto cargv = argumentVector(argv);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(static_cast<long long>(waitSeconds * 1000));
    if (waitUntil(pid, deadline, status) && WIFEXITED(status)) exitCode = WEXITSTATUS(status);
    return pid;
}

// Asks for each pid by name, so children that run waits for on other threads are not taken. A
// result of 0 means still running and keeps the pid; an error, as for one that launch has already
// collected, removes it.
void ProcessRunner::reap(std::vector<pid_t>& running) {
    std::erase_if(running, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || r < 0;
    });
}

} // namespace widgets
