#pragma once
// Opens a link with the desktop's handler for its scheme: the running app, or a new one, is
// started by `xdg-open` with the link as its own argument (an argument vector, never a shell).
// The hand-off never waits for the handler: where `xdg-open` runs the app in the foreground (no
// desktop environment) it lasts as long as the app, so it is started in a session of its own and
// waited for on a thread of its own, which reports a failing end on the console.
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
    // Starts the program (searched on PATH) and returns at once; false when it cannot start.
    virtual bool spawn(const std::vector<std::string>& arguments);
};
