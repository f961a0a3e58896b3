#include "platform/ui/Screen.hpp"

#include <utility>

#include "platform/device/DeviceProfile.hpp"

namespace ui {

Screen Screen::main() {
    auto profile = device::current();
    Size size = profile.screenSize;
    // The bounds turn with the interface: a window wider than the portrait screen, or no taller
    // than its short side (landscape, also when split), means the device lies on its side.
    const auto window = device::windowSize();
    if (size.width < size.height && (window.width > size.width + 0.5 || window.height <= size.width + 0.5))
        std::swap(size.width, size.height);
    return Screen{Rect{0, 0, size.width, size.height}, profile.scale};
}

} // namespace ui
