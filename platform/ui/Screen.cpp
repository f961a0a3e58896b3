#include "platform/ui/Screen.hpp"

#include "platform/device/DeviceProfile.hpp"

namespace ui {

Screen Screen::main() {
    auto profile = device::current();
    return Screen{Rect{0, 0, profile.screenSize.width, profile.screenSize.height}, profile.scale};
}

} // namespace ui
