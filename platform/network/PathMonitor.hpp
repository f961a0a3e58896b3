#pragma once
// The network path monitor: tells whether the device has a usable network path ("satisfied").
// The system monitor looks at the interfaces on every read; tests set the status by hand.
#include <atomic>
#include <memory>

#include "platform/foundation/Shared.hpp"

namespace network {

enum class PathStatus { satisfied, unsatisfied, requiresConnection };

struct Path {
    PathStatus status = PathStatus::unsatisfied;
};

class PathMonitor {
  public:
    virtual ~PathMonitor() = default;
    // Starts following the path (a no-op for monitors that read on demand).
    virtual void start() {}
    virtual void cancel() {}
    virtual Path currentPath() const = 0;

    // The process's monitor (Shared<PathMonitor>): a started system monitor unless a test
    // overrides it.
    static std::shared_ptr<PathMonitor> shared() { return foundation::Shared<PathMonitor>::get(); }
    static std::shared_ptr<PathMonitor> makeShared();
};

// Satisfied when an interface other than loopback is up, running and has an IPv4 or IPv6 address.
class SystemPathMonitor final : public PathMonitor {
  public:
    Path currentPath() const override;
};

// A monitor whose status the caller sets (tests); thread-safe.
class ManualPathMonitor final : public PathMonitor {
  public:
    explicit ManualPathMonitor(PathStatus status = PathStatus::satisfied) : status_(status) {}
    void setStatus(PathStatus status) { status_ = status; }
    Path currentPath() const override { return Path{status_.load()}; }

  private:
    std::atomic<PathStatus> status_;
};

// A new system monitor, started.
std::shared_ptr<PathMonitor> makeSystemPathMonitor();

} // namespace network
