#pragma once
// The desktop's light or dark preference as the desktop portal publishes it on the session bus
// ("org.freedesktop.appearance" "color-scheme" of org.freedesktop.portal.Settings): read once, then
// followed through the portal's SettingChanged signal.
//
// Threading: the watcher talks to the bus on a thread of its own, with a GLib main context of its
// own; `changed` is called on that thread, never after the destructor has returned. The destructor
// stops and joins the thread without waiting for the bus.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace desktop {

enum class ColorScheme { noPreference, dark, light };

class ColorSchemeWatcher {
  public:
    struct Options {
        // The bus to watch; empty: the session bus (DBUS_SESSION_BUS_ADDRESS, else the user's bus
        // socket in XDG_RUNTIME_DIR). Without one nothing is watched.
        std::string busAddress;
    };
    using Changed = std::function<void(ColorScheme)>;

    ColorSchemeWatcher(Options options, Changed changed);
    ~ColorSchemeWatcher();
    ColorSchemeWatcher(const ColorSchemeWatcher&) = delete;
    ColorSchemeWatcher& operator=(const ColorSchemeWatcher&) = delete;

    // The portal's number: 1 dark, 2 light, anything else no preference.
    static ColorScheme fromPortalValue(std::uint32_t value);
    // The session bus's address as GLib would find it, without starting a bus; none without one.
    static std::optional<std::string> sessionBusAddress();

    struct State;

  private:
    std::unique_ptr<State> state_;
    std::thread thread_;
};

} // namespace desktop
