#pragma once
// The desktop's light or dark preference as the desktop portal publishes it on the session bus
// ("org.freedesktop.appearance" "color-scheme" of org.freedesktop.portal.Settings): read once, then
// followed through the portal's SettingChanged signal (PortalSettingWatcher).
//
// Threading: `changed` is called on the watcher's own thread, never after the destructor has
// returned.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/desktop/PortalSettingWatcher.hpp"

namespace desktop {

enum class ColorScheme { noPreference, dark, light };

class ColorSchemeWatcher {
  public:
    struct Options {
        // The bus to watch; empty: the session bus. Without one nothing is watched.
        std::string busAddress;
    };
    using Changed = std::function<void(ColorScheme)>;

    ColorSchemeWatcher(Options options, Changed changed);

    // The portal's number: 1 dark, 2 light, anything else no preference.
    static ColorScheme fromPortalValue(std::uint32_t value);
    // The session bus's address as GLib would find it, without starting a bus; none without one.
    static std::optional<std::string> sessionBusAddress() {
        return PortalSettingWatcher::sessionBusAddress();
    }

  private:
    PortalSettingWatcher watcher_;
};

} // namespace desktop
