#pragma once
// An X server of the test's own: Xvfb on a free display number (it names the number itself once it
// accepts clients), no TCP, stopped on destruction. Empty when Xvfb is missing or cannot start;
// the tests then skip.
#include <string>
#include <sys/types.h>

namespace varnel_testing {

class VirtualDisplay {
  public:
    // A screen of width × height pixels.
    explicit VirtualDisplay(int width = 1600, int height = 1400);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when no server runs.
    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
};

} // namespace varnel_testing
