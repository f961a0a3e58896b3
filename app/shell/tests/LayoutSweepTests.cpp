// Every screen the app shows, at the small phone, the default phone and the large pad (upright,
// and turned so the home screen shows two panels), dark and light, with rates downloaded, reached
// as a user reaches it (taps on what the screen shows), checked for texts cut short or cut off and
// views drawn over a sibling's text or a part of a picture. Any fault fails the sweep.
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/pickers/tests/support/PickersTestSupport.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/shell/ProgramHooks.hpp"
#include "app/shell/tests/support/ShellTestSupport.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/LayoutFaults.hpp"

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
        {"camera", {"#CustomActionsButton", "Camera", "OK"}},
        {"camera region", {"#CustomActionsButton", "Camera", "OK", "#scanRegionBtn", "Choose"}},
        {"input currency", {"USD"}},
        {"output currency with an amount", {"AC", "8", "8", "EUR"}},
        {"output currency", {"EUR"}},
    };
    return all;
}

// A device, and the window's size when not the device's upright screen.
struct Screen {
    const char* device;
    std::optional<ui::Size> window;
};

class LayoutSweep : public ShellTest, public ::testing::WithParamInterface<Screen> {
  protected:
    // Rates of a day a user has downloaded, so figures and converted values show.
    std::shared_ptr<pickers_testing::FakeForex> forex = [] {
        auto fake = std::make_shared<pickers_testing::FakeForex>();
        fake->setLatestExchangeData(pickers_testing::rates({{"EUR", 0.92},
                                                            {"GBP", 0.79},
                                                            {"CHF", 0.88},
                                                            {"JPY", 151.2},
                                                            {"AUD", 1.52},
                                                            {"CAD", 1.36},
                                                            {"CNY", 7.1},
                                                            {"HKD", 7.8},
                                                            {"BTC", 0.000016}},
                                                           60));
        return fake;
    }();
    foundation::Shared<KTForex>::Override scopedForex{forex};
    shell_testing::CatalogForex catalogForex{forex};

    LayoutSweep() { installProgramHooks(*hooks); }
    // The home screen on `device` in the theme, with the "What's New" walkthrough over it or not.
    void open(const Screen& screen, int theme, bool walkthrough) {
        settings->setThemeModeSelected(theme);
        settings->appGroupDefaults().setBool(!walkthrough, SettingsKey::isWelcomeScreenShowed);
        show(screen.device, screen.window);
    }
    // Opens the stop's screen; false when a step found nothing to tap.
    bool reach(const Screen& screen, int theme, const Stop& stop) {
        const bool walkthrough = !stop.taps.empty() && stop.taps.front() == "!walkthrough";
        open(screen, theme, walkthrough);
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

TEST_P(LayoutSweep, NoScreenCutsATextOrCoversOne) {
    const Screen& screen = GetParam();
    const std::string device = std::string(screen.device) + (screen.window ? " turned" : "");
    std::vector<std::string> found;
    for (int theme : {0, 1}) {
        for (const auto& stop : stops()) {
            EXPECT_TRUE(reach(screen, theme, stop)) << stop.name;
            for (const auto& fault : ui::layoutFaults(*window)) {
                std::ostringstream line;
                line << device << " | " << (theme ? "light" : "dark") << " | " << stop.name << " | "
                     << fault.description();
                found.push_back(line.str());
            }
        }
    }
    for (const auto& f : found)
        ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(Devices, LayoutSweep,
                         ::testing::Values(Screen{"iPhone SE (1st generation)", {}}, Screen{"iPhone 14", {}},
                                           Screen{"iPad Pro (12.9-inch)", {}},
                                           Screen{"iPad Pro (12.9-inch)", ui::Size{1366, 1024}}));
