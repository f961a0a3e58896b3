#include "app/preferences/SizeClasser.hpp"

#include <algorithm>

std::optional<SizeClasser> SizeClasser::classify(device::Idiom idiom, device::Size screen,
                                                 device::Size window) {
    const double w = window.width;
    const double h = window.height;
    const double sw = screen.width;
    const double sh = screen.height;
    switch (idiom) {
    case device::Idiom::phone:
        if (sh < sw) return SizeClasser{landscape, iPhoneLandscape};
        return SizeClasser{portrait, iPhonePortrait};
    case device::Idiom::pad:
        break;
    default:
        return std::nullopt;
    }
    const SizeClasser base =
        sh < sw ? SizeClasser{landscape, iPadLandscape} : SizeClasser{portrait, iPadPortrait};
    if (w == sw && h == sh) return base;
    if (sw < sh) {
        // True portrait never yields a half split.
        return base | (w < sw * 0.5 ? splitOneThird : splitTwoThirds);
    }
    // Landscape (or a square screen): 15 points of tolerance around the half and the third.
    if ((sw - 15) * 0.5 <= w && w <= (sw + 15) * 0.5) return base | splitHalf;
    if (w <= (sw + 15) / 3) return base | splitOneThird;
    return base | splitTwoThirds;
}

std::optional<SizeClasser> SizeClasser::make(device::Idiom traitIdiom) {
    const device::DeviceProfile profile = device::current();
    return classify(traitIdiom, profile.screenSize, device::windowSize());
}

std::optional<SizeClasser> SizeClasser::make() {
    return make(device::current().idiom);
}

double SizeClasser::screenMaxLength() {
    static const double length = [] {
        device::Size screen = device::current().screenSize;
        return std::max(screen.width, screen.height);
    }();
    return length;
}

bool SizeClasser::isLargeIPadPro() {
    return screenMaxLength() == 1366;
}
