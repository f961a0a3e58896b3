#pragma once
// The watch's end of a watch session: connects to the session's socket, receives the application
// contexts the phone sends and transfers user info to it. Used by tests and demonstrations.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/PropertyValue.hpp"

namespace connectivity {

class WatchPeer {
  public:
    // None when nothing listens there.
    static std::unique_ptr<WatchPeer> connect(const std::filesystem::path& socketPath);
    ~WatchPeer();
    WatchPeer(const WatchPeer&) = delete;
    WatchPeer& operator=(const WatchPeer&) = delete;

    // The next application context, waiting at most `timeoutSeconds` for it.
    std::optional<foundation::PropertyDictionary> receiveApplicationContext(double timeoutSeconds);
    bool transferUserInfo(const foundation::PropertyDictionary& userInfo);

  private:
    explicit WatchPeer(int fd) : fd_(fd) {}
    int fd_;
    std::string buffer_;
};

} // namespace connectivity
