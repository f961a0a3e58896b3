#pragma once
// A program a test starts in a window on its virtual display: the test's environment with DISPLAY
// set to that display, standard output and error on one pipe the test reads (WindowDumps), ended
// as a desktop ends it (SIGTERM, then waited for) when stopped or destroyed.
#include <string>
#include <sys/types.h>
#include <vector>

namespace varnel_testing {

class WindowedProgram {
  public:
    // `command[0]` is a path, or a name looked up on PATH; `extra` holds "NAME=value" variables.
    WindowedProgram(const std::vector<std::string>& command, const std::string& display,
                    const std::vector<std::string>& extra = {});
    ~WindowedProgram();
    WindowedProgram(const WindowedProgram&) = delete;
    WindowedProgram& operator=(const WindowedProgram&) = delete;

    // -1 when it could not start.
    pid_t pid() const { return pid_; }
    int output() const { return output_; }
    void stop();

  private:
    pid_t pid_ = -1;
    int output_ = -1;
};

} // namespace varnel_testing
