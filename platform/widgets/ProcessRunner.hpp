#pragma once
// Runs a program with an argument vector (never a shell) and reads what it prints, within a time
// limit: a program that hangs is killed when the limit passes, one that prints without end is
// killed at the size limit, and any is killed at once when its cancel token is cancelled. Blocking;
// the caller's thread waits. Runs on several threads at once are independent.
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/widgets/ProcessCancel.hpp"

namespace widgets {

struct ProcessOutcome {
    enum class Status { exited, signalled, timedOut, tooLong, notStarted, cancelled };
    Status status = Status::notStarted;
    int exitCode = -1;  // for exited
    std::string output; // standard output as far as read
    std::string reason; // for notStarted: why
};

class ProcessRunner {
  public:
    // argv[0] without a slash is looked up on PATH. Standard error passes through, or is read
    // with the output when `withStandardError`.
    static ProcessOutcome run(const std::vector<std::string>& argv, double timeoutSeconds,
                              std::size_t outputLimit = 4u << 20, bool withStandardError = false,
                              const ProcessCancel* cancel = nullptr);

    // Starts a program and lets it run (standard input and output on /dev/null); waits up to
    // `waitSeconds` for it to end. The pid, or -1 when it could not start; `exitCode` holds the
    // code when it ended in time, else -1.
    static pid_t launch(const std::vector<std::string>& argv, double waitSeconds, int& exitCode);
    // Collects launched programs that have ended since (no zombies in a long-running host).
    static void reap(std::vector<pid_t>& running);
};

} // namespace widgets
