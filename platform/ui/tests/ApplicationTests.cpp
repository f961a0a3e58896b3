/*
 * Takes the shared application through launch, background, return, a URL and a user activity, with
 * a delegate that writes each call into a list. One comparison at the end then checks both which
 * calls came and their order.
 */
#include <gtest/gtest.h>

#include "platform/ui/Application.hpp"
#include "platform/ui/tests/support/Controllers.hpp"

using namespace ui;

using uitest::ControllerTest;
using uitest::Events;
using uitest::Logged;

namespace {

class AppDelegate : public ApplicationDelegate {
  public:
    // The set of answered operations is worked out from this class, so it need not be listed by
    // hand.
    bool respondsTo(Op op) const override { return answeredBy<AppDelegate>().contains(op); }
    bool willFinishLaunching(const LaunchOptions&) override { return log("willFinish"); }
    bool didFinishLaunching(const LaunchOptions&) override { return log("didFinish"); }
    void didBecomeActive() override { log("active"); }
    void willResignActive() override { log("resign"); }
    void didEnterBackground() override { log("background"); }
    void willEnterForeground() override { log("foreground"); }
    bool openURL(const std::string& url) override { return log("open " + url); }
    void performActionForShortcutItem(const ShortcutItem& item, std::function<void(bool)> done) override {
        log("shortcut " + item.type);
        done(true);
    }
    bool continueUserActivity(const UserActivity& a) override { return log("continue " + a.activityType); }
    // Returns true so that a callback with a bool result can record itself and accept in one
    // statement.
    bool log(const std::string& s) {
        events.push_back(s);
        return true;
    }
    std::vector<std::string> events;
};

} // namespace

TEST_F(ControllerTest, ApplicationLifeCycle) {
    auto d = std::make_shared<AppDelegate>();
    auto& app = Application::shared();
    app.setDelegate(d);
    LaunchOptions options;
    options.shortcutItem = ShortcutItem{"com.example.paste", "Paste", {}, {}, {}};
    EXPECT_TRUE(app.launch(options));
    // One call makes two events, "resign" and then "background"; becoming active again likewise
    // gives "foreground" before "active".
    app.enterBackground();
    app.becomeActive();
    EXPECT_TRUE(app.open("quondel://forexPage/"));
    EXPECT_TRUE(app.continueActivity(UserActivity{"com.example.home", "", {}, std::nullopt, true}));
    // The shortcut passed in the launch options arrives only after the application has become
    // active.
    EXPECT_EQ(d->events, (Events{"willFinish", "didFinish", "active", "shortcut com.example.paste", "resign",
                                 "background", "foreground", "active", "open quondel://forexPage/",
                                 "continue com.example.home"}));
    EXPECT_EQ(app.applicationState(), ApplicationState::active);
}
