#pragma once
// Hands a link to the app: `varnel --open-url LINK`, with `varnel` found as
// foundation::ProgramLocations finds programs (beside this one, in its build tree, in the install,
// on PATH), so a running app takes the link and otherwise a new one starts; where there is no
// `varnel`, the desktop's handler for the scheme (`xdg-open LINK`). Always an argument vector,
// never a shell.
//
// The hand-off never waits for the handler: an app started anew runs as long as the user keeps
// it, so it is started in a session of its own and waited for on a thread of its own. How it ended
// is posted to the main run loop.
// Tests replace the shared opener, or override `spawn`, to see the vector.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/ProgramLocations.hpp"

class URLOpener {
  public:
    // True when the handler ended well.
    using Ended = std::function<void(bool succeeded)>;

    // Looks for `varnel` in `folders`, then on PATH.
    explicit URLOpener(std::vector<std::filesystem::path> folders = foundation::ProgramLocations::folders())
        : folders_(std::move(folders)) {}
    virtual ~URLOpener() = default;

    static URLOpener& shared();
    static std::shared_ptr<URLOpener> makeShared();

    // True when the handler was started. `ended` runs on the main run loop once the handler has
    // ended, or at once (in a later turn) when it could not start.
    bool open(const std::string& url, Ended ended = {});
    // The program and its arguments for a link.
    std::vector<std::string> argumentsFor(const std::string& url) const;

  protected:
    // Starts the program and returns at once; false when it cannot start. `ended` is called, from
    // any thread, when a started program ends.
    virtual bool spawn(const std::vector<std::string>& arguments, std::function<void(bool succeeded)> ended);

  private:
    std::vector<std::filesystem::path> folders_;
};
