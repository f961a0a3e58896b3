#pragma once
// Headless Chromium with the extension loaded, driven as a user drives it through the DevTools
// protocol on a pipe (--remote-debugging-pipe): pages opened in its one tab, the extension's
// toolbar button pressed (the popup opens with the rights a click gives), scripts run in a page
// or the popup. Every wait has a limit; none is a sleep. The browser ends with the object.
#include <optional>
#include <string>
#include <sys/types.h>

#include <nlohmann/json.hpp>

class DevToolsBrowser {
  public:
    // Starts `browser` on the profile folder with the extension of `extensionDir`; started() is
    // false when it could not run here.
    DevToolsBrowser(const std::string& browser, const std::string& profileDir,
                    const std::string& extensionDir);
    ~DevToolsBrowser();
    DevToolsBrowser(const DevToolsBrowser&) = delete;
    DevToolsBrowser& operator=(const DevToolsBrowser&) = delete;

    bool started() const { return started_; }

    // Opens the URL in the tab; the tab's page session.
    std::optional<std::string> open(const std::string& url);
    // Presses the extension's toolbar button on the tab; the popup's session once it shows.
    std::optional<std::string> pressExtensionButton();
    // Closes the popup, as a click elsewhere does.
    void closePopup();
    // The value of a script in a session (promises are awaited); none when it threw.
    std::optional<nlohmann::json> evaluate(const std::string& session, const std::string& expression);
    // Evaluates until the script gives true, at most `limitSeconds`.
    bool waitFor(const std::string& session, const std::string& expression, double limitSeconds = 60);

  private:
    // One command's result; none on an error or when no answer came within the limit.
    std::optional<nlohmann::json> command(const std::string& method,
                                          nlohmann::json params = nlohmann::json::object(),
                                          const std::string& session = {});
    std::optional<std::string> targetOfType(const std::string& type, const std::string& urlEnd = {});

    pid_t pid_ = -1;
    int toBrowser_ = -1, fromBrowser_ = -1;
    bool started_ = false;
    int nextId_ = 0;
    std::string pending_; // read but not yet taken
    std::string popupTarget_;
};
