#pragma once
// Opens a link with the desktop's handler for its scheme: the running app, or a new one, is
// started by `xdg-open` with the link as its own argument (an argument vector, never a shell).
// Tests replace the shared opener, or override `spawn`, to see the vector.
#include <memory>
#include <string>
#include <vector>

class URLOpener {
  public:
    virtual ~URLOpener() = default;

    static URLOpener& shared();
    static std::shared_ptr<URLOpener> makeShared();

    // True when the handler was started.
    bool open(const std::string& url);
    // The program and its arguments for a link.
    static std::vector<std::string> argumentsFor(const std::string& url);

  protected:
    // Starts the program (searched on PATH) without waiting for it; false when it cannot start.
    virtual bool spawn(const std::vector<std::string>& arguments);
};
