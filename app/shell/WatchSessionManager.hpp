#pragma once
// The app's side of the watch: sends the theme colour and the number separators as the session's
// application context (a keyed archive under "settings"), and stores the bookmarks the watch sends
// as user-info transfers. Transfers arrive on the session's thread; a valid bookmark becomes a
// record there and is written on the main queue, where the store lives. A bookmark with a
// missing or wrong-typed entry is dropped.
#include <memory>
#include <optional>

#include "app/bookmarks/QuondelTapeItem.hpp"
#include "platform/connectivity/WatchSession.hpp"
#include "platform/connectivity/WatchSessionDelegate.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/PropertyValue.hpp"

class WatchSessionManager : public connectivity::WatchSessionDelegate,
                            public std::enable_shared_from_this<WatchSessionManager> {
  public:
    // Over the session given (none: no watch support).
    explicit WatchSessionManager(std::shared_ptr<connectivity::WatchSession> session);

    // The process's manager over the default session, made on first use.
    static WatchSessionManager& shared();
    static std::shared_ptr<WatchSessionManager> makeShared();

    const std::shared_ptr<connectivity::WatchSession>& watchSession() const { return watchSession_; }

    // What the app delegate runs at launch: becomes the session's delegate and activates it.
    void activate();
    // Builds and sends the application context (after a theme-colour pick or the watch-colour switch).
    void sendSettings();

    // The settings dictionary: "themeColorSelected" [r, g, b, a], the two separators.
    static foundation::PropertyDictionary settingsDictionary();
    // The record of a received user info, or none when its bookmark is missing or malformed.
    static std::optional<QuondelTapeItem> bookmarkRecord(const foundation::PropertyDictionary& userInfo,
                                                         foundation::Date now);

    void activationDidComplete(connectivity::ActivationState state,
                               const std::optional<std::string>& error) override;
    void sessionDidBecomeInactive() override;
    void sessionDidDeactivate() override;
    bool respondsTo(Op op) const override { return answeredBy<WatchSessionManager>().contains(op); }
    void didReceiveApplicationContext(const foundation::PropertyDictionary& context) override;
    void didReceiveUserInfo(const foundation::PropertyDictionary& userInfo) override;
    void didFinishUserInfoTransfer(const std::optional<std::string>& error) override;

  private:
    std::shared_ptr<connectivity::WatchSession> watchSession_;
};
