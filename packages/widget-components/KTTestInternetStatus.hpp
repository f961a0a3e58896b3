#pragma once
// Whether the device has a usable network path. The path is read on a background queue (at once
// and then every `interval` seconds of the main run loop's clock, for the life of the object);
// each reading is written on the main queue, `isConnected` first, then `connected`, which
// announces it. Both read false until the first reading has reached the main queue.
#include <memory>

#include "platform/foundation/Observable.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/network/PathMonitor.hpp"

class KTTestInternetStatus : public std::enable_shared_from_this<KTTestInternetStatus> {
  public:
    // Made started.
    static std::shared_ptr<KTTestInternetStatus>
    make(std::shared_ptr<network::PathMonitor> monitor = network::PathMonitor::shared(), double interval = 5);
    ~KTTestInternetStatus();

    bool connected() const { return connected_; }
    void setConnected(bool value);
    bool isConnected() const { return isConnected_; }
    [[nodiscard]] foundation::ObservationToken observeConnected(std::function<void(bool)> callback) {
        return willChange_.add(std::move(callback));
    }

    // A path update (from the monitor's queue): written on the main queue.
    void pathUpdated(network::Path path);

  private:
    KTTestInternetStatus(std::shared_ptr<network::PathMonitor> monitor, double interval);
    void start();
    void read();

    std::shared_ptr<network::PathMonitor> monitor_;
    double interval_;
    foundation::TimerId timer_ = 0;
    bool connected_ = false;
    bool isConnected_ = false;
    foundation::ObserverList<bool> willChange_;
};
