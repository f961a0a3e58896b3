#pragma once
// Whether the device is held in portrait or landscape, from the device's orientation changes.
// Face up, face down and unknown keep the last value (and start as portrait). Every set announces
// the new value before it is stored, also an unchanged one. Written on the posting thread.
#include <memory>

#include "platform/device/CurrentDevice.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/Observable.hpp"

class OrientationInfo {
  public:
    enum class Orientation { portrait, landscape };

    explicit OrientationInfo(device::CurrentDevice& device = device::CurrentDevice::current());
    OrientationInfo(const OrientationInfo&) = delete;
    OrientationInfo& operator=(const OrientationInfo&) = delete;

    Orientation orientation() const { return orientation_; }
    void setOrientation(Orientation orientation);
    // Called with each value about to be set.
    [[nodiscard]] foundation::ObservationToken observeOrientation(std::function<void(Orientation)> callback) {
        return willChange_.add(std::move(callback));
    }

  private:
    device::CurrentDevice& device_;
    Orientation orientation_ = Orientation::portrait;
    foundation::ObserverList<Orientation> willChange_;
    foundation::ObservationToken observer_;
};
