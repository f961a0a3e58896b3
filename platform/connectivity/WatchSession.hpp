#pragma once
// The watch session. There is no watch on Linux: the session listens on a Unix socket
// (`<app-group container>/Library/Watch/session.sock`, folder 0700, socket 0600) where a watch
// stand-in of the same user connects (`WatchPeer`); a peer of another user is refused (SO_PEERCRED).
// The application context is kept and sent to every connected peer, and to each peer as it
// connects, so the latest one reaches a watch whenever it comes. User-info transfers from a peer
// reach the delegate on the session's own thread.
//
// Threads: any thread may call the session; the delegate hears it on the session's thread, which
// runs from `activate` until the session is destroyed.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/connectivity/WatchSessionDelegate.hpp"
#include "platform/foundation/PropertyValue.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/foundation/Shared.hpp"

namespace connectivity {

class WatchSession {
  public:
    using Outcome = foundation::Result<foundation::Unit, std::string>;

    explicit WatchSession(std::filesystem::path socketPath);
    ~WatchSession();
    WatchSession(const WatchSession&) = delete;
    WatchSession& operator=(const WatchSession&) = delete;

    // True: the socket stand-in works wherever Unix sockets do.
    static bool isSupported() { return true; }
    static std::filesystem::path defaultSocketPath();
    // The process's session (`Shared<WatchSession>`), over the default socket.
    static std::shared_ptr<WatchSession> defaultSession() { return foundation::Shared<WatchSession>::get(); }
    static std::shared_ptr<WatchSession> makeShared();

    const std::filesystem::path& socketPath() const { return socketPath_; }
    void setDelegate(std::weak_ptr<WatchSessionDelegate> delegate);
    // Starts listening; the delegate hears the outcome. Once per session.
    void activate();
    ActivationState activationState() const { return state_.load(); }
    // Keeps the context and sends it to the connected peers; fails before activation.
    Outcome updateApplicationContext(const foundation::PropertyDictionary& context);
    std::optional<foundation::PropertyDictionary> applicationContext() const;
    // Peers connected now.
    std::size_t peerCount() const;

  private:
    void run();
    void accept();
    void send(int fd, const std::string& bytes);
    std::shared_ptr<WatchSessionDelegate> delegate() const;

    std::filesystem::path socketPath_;
    std::atomic<ActivationState> state_{ActivationState::notActivated};
    mutable std::mutex mutex_; // everything below
    std::weak_ptr<WatchSessionDelegate> delegate_;
    std::optional<foundation::PropertyDictionary> context_;
    std::vector<int> peers_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

} // namespace connectivity
