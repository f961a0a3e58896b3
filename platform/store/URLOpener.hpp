#pragma once
// Opening outside links (the application's open-address and can-open-address operations). The
// system opener hands an https link to xdg-open as one argument (never through a shell) and opens
// nothing else: other schemes belong to phone apps that do not exist here, so canOpenURL answers
// false for them. Tests replace the shared opener with foundation::Shared<URLOpener>::Override.
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Shared.hpp"

namespace store {

class URLOpener {
  public:
    virtual ~URLOpener() = default;
    static URLOpener& shared() { return foundation::Shared<URLOpener>::ref(); }
    static std::shared_ptr<URLOpener> makeShared();

    // True for https links only.
    virtual bool canOpenURL(const std::string& url) const;
    // Opens the link when canOpenURL says so; false when it was refused or could not start.
    virtual bool openURL(const std::string& url) = 0;
};

// xdg-open with an argument vector.
class SystemURLOpener : public URLOpener {
  public:
    bool openURL(const std::string& url) override;
};

// Records the links it is asked to open (tests).
class RecordingURLOpener : public URLOpener {
  public:
    bool openURL(const std::string& url) override;
    std::vector<std::string> opened;
};

} // namespace store
