#pragma once
// The running system's version, which version-gated code tests at run time. The process runs as
// the newest system the code knows (17.0); tests install another with Shared<ProcessInfo>::Override.
#include <compare>
#include <memory>

#include "platform/foundation/Shared.hpp"

namespace foundation {

struct OperatingSystemVersion {
    int majorVersion = 0;
    int minorVersion = 0;
    int patchVersion = 0;
    auto operator<=>(const OperatingSystemVersion&) const = default;
};

class ProcessInfo {
  public:
    static ProcessInfo& processInfo() { return Shared<ProcessInfo>::ref(); }
    ProcessInfo() = default;
    explicit ProcessInfo(OperatingSystemVersion version) : version_(version) {}

    OperatingSystemVersion operatingSystemVersion() const { return version_; }
    bool isOperatingSystemAtLeast(OperatingSystemVersion version) const { return version_ >= version; }

  private:
    OperatingSystemVersion version_{17, 0, 0};
};

} // namespace foundation
