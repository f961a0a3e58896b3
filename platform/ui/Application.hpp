#pragma once
// The application object: its delegate's life cycle (launch with options, active, inactive,
// background, foreground, URLs, shortcut items, continued activities), the key window, shortcut
// items and opened URLs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Shared.hpp"
#include "platform/ui/ApplicationDelegate.hpp"
#include "platform/ui/KeyCommand.hpp"
#include "platform/ui/LaunchOptions.hpp"
#include "platform/ui/Responder.hpp"
#include "platform/ui/ShortcutItem.hpp"
#include "platform/ui/UserActivity.hpp"

namespace ui {

class Window;

enum class ApplicationState { active, inactive, background };

class Application : public Responder {
  public:
    // One per process; tests may install their own through foundation::Shared<Application>.
    static Application& shared() { return foundation::Shared<Application>::ref(); }
    static std::shared_ptr<Application> makeShared() {
        return std::shared_ptr<Application>(new Application());
    }

    void setDelegate(std::shared_ptr<ApplicationDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
    ApplicationState applicationState() const { return state_; }

    // Launch: willFinish, didFinish, then become active. Answers didFinish's result.
    bool launch(const LaunchOptions& options = {});
    void resignActive();
    void becomeActive();
    void enterBackground();
    void enterForeground();
    void terminate();
    // The system hands the app a URL, a shortcut item or a continued activity.
    bool open(const std::string& url);
    bool performShortcutItem(const ShortcutItem& item);
    bool continueActivity(const UserActivity& activity);

    Window* keyWindow() const { return keyWindow_; }
    void setKeyWindow(Window* w) { keyWindow_ = w; }
    void windowWillClose(Window* w) {
        if (keyWindow_ == w) keyWindow_ = nullptr;
    }

    const std::vector<ShortcutItem>& shortcutItems() const { return shortcutItems_; }
    void setShortcutItems(std::vector<ShortcutItem> items) { shortcutItems_ = std::move(items); }
    // URLs the app asked the system to open (hosts hand them to the desktop).
    void openExternalURL(const std::string& url, std::function<void(bool)> completion = {});
    const std::vector<std::string>& openedExternalURLs() const { return openedURLs_; }
    std::function<bool(const std::string&)> externalURLHandler;
    bool isIdleTimerDisabled() const { return idleDisabled_; }
    void setIdleTimerDisabled(bool d) { idleDisabled_ = d; }
    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int n) { badge_ = n; }
    const std::string& alternateIconName() const { return iconName_; }
    void setAlternateIconName(std::string name, std::function<void(bool)> completion = {});
    // Responders at the end of the chain (the app's own key commands).
    std::vector<KeyCommand> keyCommands() const override { return keyCommands_; }
    void setKeyCommands(std::vector<KeyCommand> k) { keyCommands_ = std::move(k); }

    std::shared_ptr<Responder> selfResponder() const;
    // Back to a fresh state (tests).
    void reset();

  private:
    Application() = default;
    std::shared_ptr<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::inactive;
    Window* keyWindow_ = nullptr;
    std::vector<ShortcutItem> shortcutItems_;
    std::vector<std::string> openedURLs_;
    std::vector<KeyCommand> keyCommands_;
    bool idleDisabled_ = false;
    int badge_ = 0;
    std::string iconName_;
};

} // namespace ui
