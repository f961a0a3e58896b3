/*
 * Turns a device idiom and two sizes into layout flags. make gathers the sizes from the key window
 * and leaves the decision to classify, which touches no global state and can be called with any
 * sizes.
 */
#include "app/preferences/SizeClasser.hpp"

#include <algorithm>

#include "platform/ui/Application.hpp"
#include "platform/ui/Window.hpp"

std::optional<SizeClasser> SizeClasser::classify(ui::UserInterfaceIdiom idiom, graphics::Size screen,
                                                 graphics::Size window) {
    const double w = window.width;
    const double h = window.height;
    const double sw = screen.width;
    const double sh = screen.height;
    switch (idiom) {
    case ui::UserInterfaceIdiom::phone:
        if (sh < sw) return SizeClasser{landscape, iPhoneLandscape};
        return SizeClasser{portrait, iPhonePortrait};
    case ui::UserInterfaceIdiom::pad:
        break;
    default:
        return std::nullopt;
    }
    // A square screen counts as portrait here, yet takes the landscape split rule below.
    const SizeClasser base =
        sh < sw ? SizeClasser{landscape, iPadLandscape} : SizeClasser{portrait, iPadPortrait};
    // Both sides must match exactly; a full-width but shorter window still gets a split flag.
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

std::optional<SizeClasser> SizeClasser::make(const ui::TraitCollection& traitCollection) {
    const ui::Window* window = ui::Application::shared().keyWindow();
    if (!window) return std::nullopt;
    return classify(traitCollection.userInterfaceIdiom, window->screen().bounds.size, window->bounds().size);
}

double SizeClasser::screenMaxLength() {
    static const double length = [] {
        const graphics::Size screen = ui::Screen::main().bounds.size;
        return std::max(screen.width, screen.height);
    }();
    return length;
}

bool SizeClasser::isLargeIPadPro() {
    // Exact comparison, so a longer screen is not included.
    return screenMaxLength() == 1366;
}
