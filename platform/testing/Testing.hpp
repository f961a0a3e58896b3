#pragma once
// Helpers shared by the test programs: a temporary home, console capture, fatal stops that throw,
// a pinned locale and virtual time.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/foundation/Console.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Fatal.hpp"
#include "platform/foundation/Locale.hpp"

namespace varnel_testing {

// A fresh folder under the system's temporary folder, removed on destruction.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Points VARNEL_HOME (every location of the system) at a fresh temporary folder.
class TempHome {
  public:
    TempHome();
    ~TempHome();
    const std::filesystem::path& path() const { return dir_.path(); }

  private:
    TempDir dir_;
    std::optional<std::string> previous_;
};

// Collects console lines while alive.
class ConsoleCapture {
  public:
    ConsoleCapture();
    ~ConsoleCapture();
    std::vector<std::string> lines() const;
    bool contains(const std::string& line) const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    foundation::console::Sink previous_;
};

// Thrown instead of stopping the process while a FatalCatcher is alive.
struct FatalStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};
class FatalCatcher {
  public:
    FatalCatcher();
    ~FatalCatcher();

  private:
    foundation::FatalHandler previous_;
};

// Pins Locale::current() while alive; afterwards it is en_US, as at the start of every test program.
class PinnedLocale {
  public:
    explicit PinnedLocale(const std::string& identifier);
    ~PinnedLocale();
};

// Installs a VirtualClock as the process clock and empties the main run loop; undone on destruction.
class VirtualTime {
  public:
    explicit VirtualTime(foundation::Date start = foundation::Date{788918400.0});
    ~VirtualTime();
    foundation::VirtualClock& clock() { return *clock_; }
    void advance(double seconds);

  private:
    std::shared_ptr<foundation::VirtualClock> clock_;
    foundation::Shared<foundation::Clock>::Override processClock_;
};

// Homes the system cannot use, under `folder`: a path longer than the system takes
// (ENAMETOOLONG), and one through two symbolic links that point at each other (ELOOP; the links
// are made).
std::filesystem::path overlongPath(const std::filesystem::path& folder);
std::filesystem::path loopingPath(const std::filesystem::path& folder);

// The permission bits of a file or folder; 0 when it cannot be read.
unsigned modeOf(const std::filesystem::path& path);

// The growth of this process's peak resident memory from its making (Linux's high-water mark,
// reset at the start): what a call held at its most, not what it still holds.
class PeakMemory {
  public:
    PeakMemory();
    std::size_t growthBytes() const;

  private:
    std::size_t start_ = 0;
};

// A file of the build or source tree, given relative to the build tree (the nearest folder above
// the running test program that holds CMakeCache.txt), so a build's paths reach the tests without
// a clone's absolute paths in their compile flags. Empty stays empty.
std::string inBuildTree(const std::string& relative);

// The strings as an argv or envp array for exec: pointers into `strings`, then a null pointer.
std::vector<char*> execArray(std::vector<std::string>& strings);

// Sets the process's umask while alive (programs started meanwhile inherit it).
class ScopedUmask {
  public:
    explicit ScopedUmask(unsigned mask);
    ~ScopedUmask();

  private:
    unsigned previous_;
};

// Sets or unsets one environment variable while alive.
class ScopedEnv {
  public:
    ScopedEnv(const std::string& name, std::optional<std::string> value);
    ~ScopedEnv();

  private:
    std::string name_;
    std::optional<std::string> previous_;
};

} // namespace varnel_testing
