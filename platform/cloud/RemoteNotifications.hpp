#pragma once
// The push service of this process: the application registers for remote notifications, and
// while it is registered every push a cloud database delivers reaches the receiver (the
// application delegate's handler) on the main run loop. Pushes while unregistered are dropped.
// Thread-safe.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace cloud {

class RemoteNotifications {
  public:
    using UserInfo = std::map<std::string, std::string>;
    using Receiver = std::function<void(const UserInfo& userInfo)>;

    // The process's push service; tests make their own or override it.
    static RemoteNotifications& shared();

    void registerForRemoteNotifications();
    void unregisterForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const;

    void setReceiver(Receiver receiver);
    // From any thread: hands `userInfo` to the receiver in a later turn of the main run loop.
    void deliver(UserInfo userInfo);
    // Pushes delivered while registered (tests).
    int deliveredCount() const;

  private:
    struct State {
        mutable std::mutex mutex;
        bool registered = false;
        Receiver receiver;
        int delivered = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace cloud
