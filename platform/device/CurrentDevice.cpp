/*
 * Stores the orientation before posting, so observers that read it back find the new value;
 * setting an equal one posts again.
 */
#include "platform/device/CurrentDevice.hpp"

#include <string>

#include "platform/foundation/NotificationCenter.hpp"

namespace device {

void CurrentDevice::setOrientation(DeviceOrientation orientation) {
    orientation_ = orientation;
    foundation::NotificationCenter::defaultCenter().post(
        foundation::Notification{std::string(orientationDidChangeNotification), this, std::nullopt});
}

} // namespace device
