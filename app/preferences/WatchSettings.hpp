#pragma once
// The settings the watch app mirrors: the theme colour (a fixed green unless the user lets the
// watch follow the app's colour) and the number separators. They travel as the watch session's
// application context: a keyed archive of the dictionary under "settings".
#include "platform/foundation/PropertyValue.hpp"

namespace connectivity {
class WatchSession;
}

class WatchSettings {
  public:
    WatchSettings() = delete;

    // "themeColorSelected" [r, g, b, a], "decimalSeparatorSelected", "groupingSeparatorSelected".
    static foundation::PropertyDictionary dictionary();
    // Sends the settings over `session`. Nothing is sent without a session or before it is
    // activated; a failure is dropped (the next change sends again).
    static void send(connectivity::WatchSession* session);
    // Sends them over the process's watch session.
    static void send();
};
