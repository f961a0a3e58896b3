// Every screen the app shows, at the small phone, the default phone and the large pad, dark and
// light, reached as a user reaches it (taps on what the screen shows), checked for texts cut short
// or cut off and views drawn over a sibling's text. A new fault fails the sweep; the faults the
// screens' own layout allows are listed below with the reason.
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/preferences/SettingsKeys.hpp"
#include "app/shell/ProgramHooks.hpp"
#include "app/shell/tests/support/ShellTestSupport.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/LayoutFaults.hpp"
#include "platform/ui/Renderer.hpp"

using shell_testing::ShellTest;

namespace {

// A way into a screen from the home screen: taps on accessibility identifiers ("#id") or on the
// visible text of a control or a label ("Text"), with a settling pause after each.
struct Stop {
    std::string name;
    std::vector<std::string> taps;
};

const std::vector<Stop>& stops() {
    static const std::vector<Stop> all{
        {"walkthrough", {"!walkthrough"}},
        {"home", {}},
        {"settings", {"#SettingsButton"}},
        {"settings: help", {"#SettingsButton", "Help"}},
        {"settings: more options", {"#SettingsButton", "More Options >"}},
        {"settings: keyboard layout", {"#SettingsButton", "Keyboard Layout >"}},
        {"settings: theme", {"#SettingsButton", "Theme >"}},
        {"settings: help tips", {"#SettingsButton", "Help", "Help+Tips"}},
        {"settings: contact mail", {"#SettingsButton", "Help", "Contact"}},
        {"settings: app icon", {"#SettingsButton", "More Options >", "App Icon >"}},
        {"settings: transaction fees", {"#SettingsButton", "More Options >", "Transaction Fees >"}},
        {"settings: favourite currencies", {"#SettingsButton", "More Options >", "Currencies >"}},
        {"settings: update frequency", {"#SettingsButton", "More Options >", "Update Frequency >"}},
        {"settings: cash denominations", {"#SettingsButton", "More Options >", "Cash Denominations >"}},
        {"settings: font", {"#SettingsButton", "More Options >", "Font >"}},
        {"quick actions", {"#CustomActionsButton"}},
        {"more content", {"#ViewButton"}},
        {"bookmarks", {"#ViewButton", "Bookmarks"}},
        {"history chart", {"#ViewButton", "History Chart"}},
        {"exchange", {"#ViewButton", "Exchange"}},
        {"cash denominations", {"#ViewButton", "Cash Denominations"}},
        {"currencies", {"#ViewButton", "Currencies"}},
        {"bookmark options", {"#BookmarkOptionsButton"}},
        {"bookmark title", {"#BookmarkOptionsButton", "Bookmark Current Conversion With Title"}},
        {"input currency", {"USD"}},
        {"output currency", {"EUR"}},
    };
    return all;
}

class LayoutSweep : public ShellTest {
  protected:
    LayoutSweep() { installProgramHooks(*hooks); }
    // The home screen on `device` in the theme, with the "What's New" walkthrough over it or not.
    void open(const std::string& device, int theme, bool walkthrough) {
        settings->setThemeModeSelected(theme);
        settings->appGroupDefaults().setBool(!walkthrough, SettingsKey::isWelcomeScreenShowed);
        show(device);
    }
    // Opens the stop's screen; false when a step found nothing to tap.
    bool reach(const std::string& device, int theme, const Stop& stop) {
        const bool walkthrough = !stop.taps.empty() && stop.taps.front() == "!walkthrough";
        open(device, theme, walkthrough);
        for (const auto& step : stop.taps)
            if (step != "!walkthrough" && !tap(step)) return false;
        return true;
    }
    // Taps the topmost visible view showing `what`: an identifier after "#", else a text; a text
    // ending in " >" taps the control of its row (a settings row's chevron).
    bool tap(const std::string& what) {
        window->layoutIfNeeded();
        const bool row = what.ends_with(" >");
        const std::string text = row ? what.substr(0, what.size() - 2) : what;
        std::shared_ptr<ui::View> found;
        std::function<void(ui::View&)> find = [&](ui::View& v) {
            if (v.isHidden() || v.alpha() < 0.01) return;
            const bool match = text.starts_with("#") ? v.accessibilityIdentifier() == text.substr(1)
                                                     : v.accessibilityText() == text;
            if (match) found = v.selfView();
            for (auto& s : v.subviews())
                find(*s);
        };
        find(*window);
        if (found && row) {
            auto parent = found->superview();
            found.reset();
            for (auto& s : parent ? parent->subviews() : std::vector<std::shared_ptr<ui::View>>{})
                if (std::dynamic_pointer_cast<ui::Control>(s)) found = s;
        }
        if (!found) return false;
        window->tap(found->convertPointTo(found->bounds().center(), nullptr));
        settle();
        return true;
    }
};

} // namespace

TEST_F(LayoutSweep, NoScreenCutsATextOrCoversOne) {
    std::vector<std::string> found;
    for (const char* device : {"iPhone SE (1st generation)", "iPhone 14", "iPad Pro (12.9-inch)"}) {
        for (int theme : {0, 1}) {
            for (const auto& stop : stops()) {
                EXPECT_TRUE(reach(device, theme, stop)) << stop.name << " on " << device;
                for (const auto& fault : ui::layoutFaults(*window)) {
                    std::ostringstream line;
                    line << device << " | " << (theme ? "light" : "dark") << " | " << stop.name << " | "
                         << fault.description();
                    found.push_back(line.str());
                }
            }
        }
    }
    for (const auto& f : found)
        ADD_FAILURE() << f;
}
TEST_F(LayoutSweep, DebugTexts) {
    for (const auto& stop : stops()) {
        if (!reach("iPhone 14", 0, stop)) printf("!! not reached\n");
        std::string all;
        for (auto& t : window->accessibleTexts()) all += t + "|";
        printf("== %s: %s\n", stop.name.c_str(), all.c_str());
    }
}
TEST_F(LayoutSweep, DebugShots) {
    const char* env = getenv("SWEEP_STOP");
    const char* dev = getenv("SWEEP_DEVICE");
    if (!env) GTEST_SKIP();
    for (const auto& stop : stops()) {
        if (stop.name != env) continue;
        reach(dev ? dev : "iPhone 14", getenv("SWEEP_LIGHT") ? 1 : 0, stop);
        ui::Renderer::render(*window, 1).writePNG("/tmp/i40/stop.png");
        for (auto& f : ui::layoutFaults(*window)) {
            printf("%s  @ %.0f,%.0f %.0fx%.0f\n", f.description().c_str(), f.frame.minX(), f.frame.minY(), f.frame.width(), f.frame.height());
            std::function<void(ui::View&)> find = [&](ui::View& v) {
                if (v.accessibilityText() == f.subject) {
                    for (ui::View* a = &v; a; a = a->superview().get()) {
                        auto r = a->convertRectTo(a->bounds(), nullptr);
                        printf("   %s %.1f,%.1f %.1fx%.1f clips=%d\n", typeid(*a).name(), r.minX(), r.minY(), r.width(), r.height(), a->clipsToBounds());
                    }
                }
                for (auto& c : v.subviews()) find(*c);
            };
            find(*window);
        }
    }
}
