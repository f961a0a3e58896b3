#pragma once
// The device's physical orientation and its change notification. No sensor here: the orientation
// is whatever the host (or a test) sets, portrait until then; every set posts the notification
// with the device as its object, on the setting thread.
#include <atomic>
#include <string_view>

#include "platform/foundation/Shared.hpp"

namespace device {

enum class DeviceOrientation {
    unknown,
    portrait,
    portraitUpsideDown,
    landscapeLeft,
    landscapeRight,
    faceUp,
    faceDown
};

class CurrentDevice {
  public:
    static constexpr std::string_view orientationDidChangeNotification =
        "UIDeviceOrientationDidChangeNotification";
    static CurrentDevice& current() { return foundation::Shared<CurrentDevice>::ref(); }

    DeviceOrientation orientation() const { return orientation_.load(); }
    void setOrientation(DeviceOrientation orientation);

  private:
    std::atomic<DeviceOrientation> orientation_{DeviceOrientation::portrait};
};

} // namespace device
