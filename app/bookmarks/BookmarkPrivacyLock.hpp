#pragma once
// Showing or hiding the private bookmarks behind the identity check. The outcome is handled on the
// main run loop: success flips isHidePrivateEnabled, re-sets the theme mode so every screen that
// observes the settings refreshes, and reports the change; a failure other than the user's own
// cancellation reports the failure's message; a cancellation changes nothing and says nothing.
// The lock belongs to the device: it is never mirrored, and `relock` hides the private bookmarks
// again (at launch and when the app goes to the background).
#include <functional>
#include <string>

class BookmarkPrivacyLock {
  public:
    struct Handlers {
        std::function<void()> changed;
        std::function<void(const std::string& message)> failed;
    };

    // Asks for the owner's identity with biometrics when possible, else with the passcode.
    static void toggle(const Handlers& handlers);
    static void relock();
};
