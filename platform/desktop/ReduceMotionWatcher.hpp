#pragma once
// Whether the desktop asks for less motion (the Reduce Motion of the accessibility settings):
// animations switched off in the portal's settings ("org.gnome.desktop.interface"
// "enable-animations" of org.freedesktop.portal.Settings), read once and then followed; where the
// portal has no answer, GTK's own setting, "gtk-enable-animations" in the [Settings] group of the
// user's GTK 4 settings.ini, else GTK 3's, read once.
//
// Threading: `changed` is called on the watcher's own thread, never after the destructor has
// returned. Nothing is reported while neither source says anything.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/PortalSettingWatcher.hpp"

namespace desktop {

class ReduceMotionWatcher {
  public:
    struct Options {
        // The bus to watch; empty: the session bus.
        std::string busAddress;
        // Where GTK's settings live; empty: $XDG_CONFIG_HOME, else ~/.config.
        std::filesystem::path configHome;
    };
    using Changed = std::function<void(bool reduceMotion)>;

    ReduceMotionWatcher(Options options, Changed changed);

    // "gtk-enable-animations" of a settings.ini text, read as GTK reads it; none when unset or unreadable.
    static std::optional<bool> gtkEnableAnimations(std::string_view iniText);
    // The first of GTK 4's and GTK 3's settings.ini under `configHome` that sets it.
    static std::optional<bool> gtkEnableAnimationsIn(const std::filesystem::path& configHome);

  private:
    PortalSettingWatcher watcher_;
};

} // namespace desktop
