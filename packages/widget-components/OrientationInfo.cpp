/*
 * Reduces the device's orientations to two values and passes them on to observers. The constructor
 * stores the first value without announcing it; later ones go through setOrientation.
 */
#include "packages/widget-components/OrientationInfo.hpp"

#include <string>

using device::DeviceOrientation;

namespace {

bool isLandscape(DeviceOrientation o) {
    return o == DeviceOrientation::landscapeLeft || o == DeviceOrientation::landscapeRight;
}

} // namespace

OrientationInfo::OrientationInfo(device::CurrentDevice& device) : device_(device) {
    orientation_ = isLandscape(device_.orientation()) ? Orientation::landscape : Orientation::portrait;
    // The handler captures `this`, so the object must stay at one address, and the device must
    // outlive it.
    observer_ = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(device::CurrentDevice::orientationDidChangeNotification), nullptr,
        [this](const foundation::Notification& note) {
            // Only the device's own notification counts.
            if (note.object != &device_) return;
            DeviceOrientation o = device_.orientation();
            if (o == DeviceOrientation::portrait || o == DeviceOrientation::portraitUpsideDown)
                setOrientation(Orientation::portrait);
            else if (isLandscape(o))
                setOrientation(Orientation::landscape);
        });
}

void OrientationInfo::setOrientation(Orientation orientation) {
    // Observers run before the store, so orientation() still gives them the old value.
    willChange_.notify(orientation);
    orientation_ = orientation;
}
