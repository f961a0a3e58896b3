#pragma once
// The application delegate: launch (extension flag, screenshot state, focus filter, registered
// defaults, cloud sync, watch), the life cycle (become active, resign, background), the relay of
// cloud pushes, and the ways into a running app: links, shortcut items and handed-off activities.
// Every handler that touches the converter finds it through the window's root, the home screen,
// and skips only those steps when the root is something else.
//
// Main thread only. The focus filter is read in a later turn of the main run loop, so launch and
// activation never wait for it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/BackgroundFetchResult.hpp"
#include "app/shell/DeepLink.hpp"
#include "platform/ui/ApplicationDelegate.hpp"
#include "platform/ui/Responder.hpp"
#include "platform/ui/Window.hpp"

class HomeVC;
class FocusFilterProvider;

class AppDelegate : public ui::Responder, public ui::ApplicationDelegate {
  public:
    static constexpr const char* allClearShortcut = "com.halvenworks.quondel.allclear";
    static constexpr const char* pasteShortcut = "com.halvenworks.quondel.paste";
    static constexpr const char* cameraShortcut = "com.halvenworks.quondel.camera";
    static constexpr const char* remoteChangeNotification = "cloudKitDataDidChangeRemotely";

    // What the delegate reaches outside the settings; none: the process's own.
    struct Services {
        std::vector<std::string> arguments;
        std::shared_ptr<FocusFilterProvider> focusFilter;
        std::function<void()> setupSync;
        std::function<std::vector<std::string>()> subscriptionIdentifiers;
        std::function<void()> reloadAllTimelines;
        std::function<void()> indexSpotlight;
        std::function<void()> relockPrivateBookmarks;
        // Registers the push receiver (the relay below) with the cloud's push service.
        std::function<void(std::function<void(const std::map<std::string, std::string>&)>)> receivePushes;
    };

    explicit AppDelegate(Services services = {});

    // The application's delegate when it is an AppDelegate.
    static std::shared_ptr<AppDelegate> shared();

    std::shared_ptr<ui::Window> window() const { return window_.lock(); }
    // A focus filter read before the window had its home screen reaches the home screen now.
    void setWindow(const std::shared_ptr<ui::Window>& window);
    // The window's root when it is the home screen.
    std::shared_ptr<HomeVC> home() const;

    // MARK: life cycle
    bool didFinishLaunching(const ui::LaunchOptions& options) override;
    void didBecomeActive() override;
    // The converter's part of becoming active: theme, blinking cursors, rate check. Also run when
    // the window first shows, since the app became active before its window existed.
    void refreshConverterOnActivation();
    void willResignActive() override;
    void didEnterBackground() override;
    void didReceiveRemoteNotification(const std::map<std::string, std::string>& userInfo) override;
    // The push handler proper: relays a cloud push of one of the engine's subscriptions as
    // "cloudKitDataDidChangeRemotely" (new data); any other push is ignored (no data).
    void relayRemoteNotification(const std::map<std::string, std::string>& userInfo,
                                 const std::function<void(BackgroundFetchResult)>& completion);

    void registerDefaults();
    // Reads the focus filter and writes its values; a failed read writes nothing and tells the
    // user why on the converter (once for each new problem).
    void applyFocusFilter();

    // MARK: links, shortcut items, activities
    bool openURL(const std::string& url) override;
    void performActionForShortcutItem(const ui::ShortcutItem& item,
                                      std::function<void(bool)> completion) override;
    bool willContinueUserActivityWithType(const std::string& type) const;
    bool continueUserActivity(const ui::UserActivity& activity) override;

    bool respondsTo(ui::ApplicationDelegate::Op op) const override {
        return ui::ApplicationDelegate::answeredBy<AppDelegate>().contains(op);
    }

  private:
    void scheduleFocusFilter();
    // The home screen's part of applying the focus filter: theme walk, currencies, layout.
    void showFocusFilter(HomeVC& homeVC);
    // The converter's notice of a focus filter that cannot be read, once the home screen exists.
    void showFocusFilterProblem();
    void hideKeypadPopups();
    // Closes what the home screen presents, without animation, then runs `action` on it; nothing
    // when the root is no home screen in a window.
    void afterDismissal(std::function<void(HomeVC&)> action);
    void perform(const DeepLink::Action& action);

    Services services_;
    std::weak_ptr<ui::Window> window_;
    // Launch reads the filter before the home screen exists: its converter shows it once it does.
    bool focusFilterAwaitsHome_ = false;
    // Why the filter could not be read: waiting to be shown, and last shown.
    std::optional<std::string> focusFilterProblem_;
    std::string focusFilterProblemShown_;
};
