#pragma once
// One setting of the desktop portal's settings (org.freedesktop.portal.Settings on the session
// bus, a namespace and a key): read once (ReadOne, else the older Read), then followed through the
// portal's SettingChanged signal. When the portal cannot answer the first read (no bus, no portal,
// no such setting) that is reported once, as no value.
//
// Threading: the watcher talks to the bus on a thread of its own, with a GLib main context of its
// own; `changed` is called on that thread, never after the destructor has returned. The destructor
// stops and joins the thread without waiting for the bus.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/desktop/BusThread.hpp"

namespace desktop {

class PortalSettingWatcher {
  public:
    struct Options {
        // The bus to watch; empty: the session bus (DBUS_SESSION_BUS_ADDRESS, else the user's bus
        // socket in XDG_RUNTIME_DIR). No bus is ever started.
        std::string busAddress;
        std::string space;
        std::string key;
    };
    // The kinds of value the portal's settings have; other kinds are not reported.
    using Value = std::variant<bool, std::uint32_t, std::int32_t, std::string>;
    using Changed = std::function<void(std::optional<Value>)>;

    PortalSettingWatcher(Options options, Changed changed);
    ~PortalSettingWatcher();
    PortalSettingWatcher(const PortalSettingWatcher&) = delete;
    PortalSettingWatcher& operator=(const PortalSettingWatcher&) = delete;

    // The session bus's address as GLib would find it, without starting a bus; none without one.
    static std::optional<std::string> sessionBusAddress();

    struct State;

  private:
    BusThread thread_;
    std::unique_ptr<State> state_;
};

} // namespace desktop
