/*
 * Defines an interface whose operations are all optional: each has a default body, and respondsTo
 * tells the caller which ones the implementer handles. An implementer overrides the operations it
 * wants plus respondsTo, and takes the latter's answer from answeredBy, which checks the class
 * against this base one operation at a time. Application asks respondsTo before it calls, so
 * overriding an operation without also overriding respondsTo leaves that operation uncalled.
 */
#pragma once
// What the application tells its delegate through its life cycle, and the URLs, shortcut items
// and activities it hands on.
#include <functional>
#include <map>
#include <string>

#include "platform/foundation/OpSet.hpp"
#include "platform/ui/LaunchOptions.hpp"
#include "platform/ui/ShortcutItem.hpp"
#include "platform/ui/UserActivity.hpp"

namespace ui {

class ApplicationDelegate {
  public:
    // A new operation needs three things kept in step: a value here, a virtual method with a
    // default body, and a line in answeredBy.
    enum class Op {
        willFinishLaunching,
        didFinishLaunching,
        didBecomeActive,
        willResignActive,
        didEnterBackground,
        willEnterForeground,
        willTerminate,
        openURL,
        performActionForShortcutItem,
        continueUserActivity,
        didReceiveRemoteNotification
    };
    virtual ~ApplicationDelegate() = default;
    // Implementers answer respondsTo with answeredBy<Self>().contains(op).
    virtual bool respondsTo(Op) const { return false; }
    // The optional operations the implementing class D overrides.
    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        // Starts from an empty set and adds an operation where D overrides it. A class that
        // overrides openURL alone gets a set with just Op::openURL.
        return foundation::OpSet<Op>{}
            .with(Op::willFinishLaunching, FOUNDATION_OVERRIDES(D, ApplicationDelegate, willFinishLaunching))
            .with(Op::didFinishLaunching, FOUNDATION_OVERRIDES(D, ApplicationDelegate, didFinishLaunching))
            .with(Op::didBecomeActive, FOUNDATION_OVERRIDES(D, ApplicationDelegate, didBecomeActive))
            .with(Op::willResignActive, FOUNDATION_OVERRIDES(D, ApplicationDelegate, willResignActive))
            .with(Op::didEnterBackground, FOUNDATION_OVERRIDES(D, ApplicationDelegate, didEnterBackground))
            .with(Op::willEnterForeground, FOUNDATION_OVERRIDES(D, ApplicationDelegate, willEnterForeground))
            .with(Op::willTerminate, FOUNDATION_OVERRIDES(D, ApplicationDelegate, willTerminate))
            .with(Op::openURL, FOUNDATION_OVERRIDES(D, ApplicationDelegate, openURL))
            .with(Op::performActionForShortcutItem,
                  FOUNDATION_OVERRIDES(D, ApplicationDelegate, performActionForShortcutItem))
            .with(Op::continueUserActivity,
                  FOUNDATION_OVERRIDES(D, ApplicationDelegate, continueUserActivity))
            .with(Op::didReceiveRemoteNotification,
                  FOUNDATION_OVERRIDES(D, ApplicationDelegate, didReceiveRemoteNotification));
    }
    virtual bool willFinishLaunching(const LaunchOptions&) { return true; }
    // The default matches what Application::launch assumes when the operation is not answered:
    // success.
    virtual bool didFinishLaunching(const LaunchOptions&) { return true; }
    virtual void didBecomeActive() {}
    virtual void willResignActive() {}
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}
    virtual void willTerminate() {}
    // False means the URL was not handled, the same answer Application::open gives without a
    // delegate.
    virtual bool openURL(const std::string&) { return false; }
    virtual void performActionForShortcutItem(const ShortcutItem&, std::function<void(bool)> completion) {
        // Reports "not handled" so that a caller waiting for the result still gets one. The
        // completion is called unchecked, so it must not be empty.
        completion(false);
    }
    virtual bool continueUserActivity(const UserActivity&) { return false; }
    virtual void didReceiveRemoteNotification(const std::map<std::string, std::string>&) {}
};

} // namespace ui
