// Every state a user reaches in the app, as app/main.cpp composes it, with a day's rates
// downloaded: the state explorer starts from the home screen and walks through what every control
// opens (the settings, the sheets, the pickers and their searches, the camera and its region
// picker, alerts and menus...); the "What's New" walkthrough is walked page by page; a long
// expression and a long fee are typed on the keypad. Every state reached goes through
// ui::layoutFaults, at each look; a fault fails the sweep unless the known faults name it.
#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/pickers/tests/support/PickersTestSupport.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/settings/tests/support/ScriptedMail.hpp"
#include "app/shell/ProgramHooks.hpp"
#include "app/shell/tests/support/ShellTestSupport.hpp"
#include "app/shell/tests/sweep/Sweep.hpp"
#include "platform/auth/FakeAuthBackend.hpp"
#include "platform/store/URLOpener.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/LayoutFaults.hpp"
#include "platform/ui/StateExplorer.hpp"

namespace {

using sweep::Look;

class AppSweep : public shell_testing::ShellTest, public ::testing::WithParamInterface<Look> {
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
    // Links, mail and passcode checks stay in the test.
    std::shared_ptr<store::RecordingURLOpener> opener = std::make_shared<store::RecordingURLOpener>();
    foundation::Shared<store::URLOpener>::Override scopedOpener{opener};
    std::shared_ptr<settings_testing::ScriptedMail> mail = std::make_shared<settings_testing::ScriptedMail>();
    foundation::Shared<mail::MailTransport>::Override scopedMail{mail};
    std::shared_ptr<auth::FakeAuthBackend> auth = std::make_shared<auth::FakeAuthBackend>();
    foundation::Shared<auth::AuthBackend>::Override scopedAuth{auth};
    // Each opening starts from fresh settings and saved conversions, so what an earlier state
    // changed (a theme, a favourite, a saved conversion) does not carry over.
    std::optional<varnel_testing::TempHome> freshHome;
    std::optional<foundation::Shared<UserDefaultsManager>::Override> freshSettings;
    std::optional<foundation::Shared<QuondelDBManager>::Override> freshStore;
    std::vector<std::string> found;

    AppSweep() { installProgramHooks(*hooks); }
    // The screens go before the home that keeps their settings.
    ~AppSweep() override {
        window.reset();
        homeVC.reset();
        foundation::RunLoop::main().runUntilQuiet(120);
    }

    // The home screen at the look, with the walkthrough over it or not, as a fresh launch shows it;
    // `prepare` changes the fresh settings first.
    ui::Window& open(bool walkthrough, const std::function<void()>& prepare = {}) {
        window.reset();
        homeVC.reset();
        foundation::RunLoop::main().runUntilQuiet(120);
        freshStore.reset();
        freshSettings.reset();
        freshHome.emplace();
        settings = UserDefaultsManager::makeFresh();
        freshSettings.emplace(settings);
        store = QuondelDBManager::makeShared();
        freshStore.emplace(store);
        UserDefaultsManager::setInputCurrencyCode("USD");
        UserDefaultsManager::setOutputCurrencyCode("EUR");
        UserDefaultsManager::setUpdateFrequencySelected(UpdateFrequency::manually);
        settings->setThemeModeSelected(GetParam().light ? 1 : 0);
        settings->appGroupDefaults().setBool(!walkthrough, SettingsKey::isWelcomeScreenShowed);
        if (prepare) prepare();
        show(GetParam().device, GetParam().window);
        settleAll();
        return *window;
    }

    // Posted work, work on other threads, then a second of virtual time for timers and animations.
    void settleAll() {
        auto& loop = foundation::RunLoop::main();
        EXPECT_TRUE(loop.runUntilQuiet(120));
        time.advance(1);
        EXPECT_TRUE(loop.runUntilQuiet(120));
        if (window) window->layoutIfNeeded();
    }

    void check(ui::Window& shown, const std::string& state, bool held = false) {
        for (const auto& fault : ui::layoutFaults(shown, held))
            found.push_back(sweep::report(GetParam(), "", state, fault.description()));
    }

    // Explores from the home screen's first state (the walkthrough over it or not), `depth`
    // openings deep; answers the screens it explored.
    std::set<std::string> explore(bool walkthrough, int depth) {
        ui::StateExplorer explorer(
            {[this, walkthrough]() -> ui::Window& { return open(walkthrough); },
             [this] { settleAll(); },
             [this](ui::Window& shown, const std::string& state, bool held) { check(shown, state, held); },
             {},
             depth});
        explorer.explore();
        return explorer.screens();
    }

    // Keys typed on the home screen's keypad (hardware keys, as a user types them).
    void type(const std::string& keys) {
        for (const auto& press : ui::parseKeys(keys))
            window->sendKey(press);
        settleAll();
    }

    void TearDown() override {
        for (const auto& f : found)
            ADD_FAILURE() << f;
    }
};

TEST_P(AppSweep, EveryStateFromTheHomeScreen) {
    const auto screens = explore(false, 7);
    // It went everywhere: every screen a control leads to, the searches typed into.
    for (const char* screen : {"HomeVC",
                               "SettingsVC",
                               "MoreOptionVC",
                               "ThemesVC",
                               "AppIconVC",
                               "KBReorderVC",
                               "TableVC",
                               "QuickActionVC",
                               "QAEditCurrencyRounding",
                               "QAEditCustomConversion",
                               "QAEditCustomRate",
                               "QAEditCustomFee",
                               "MoreContentVC",
                               "BookmarksVC",
                               "GraphVC",
                               "ExchangeBoardVC",
                               "DenominationVC",
                               "CurrencyVC '' | ui::TextField",
                               "ScannerVC",
                               "RegionVC '' | ui::TextField",
                               "ui::ActivityViewController"})
        EXPECT_TRUE(std::any_of(screens.begin(), screens.end(),
                                [&](const std::string& s) { return s.starts_with(screen); }))
            << "never reached " << screen;
    // The feedback mail lies a step deeper than the rest; on a pad the explorer does not get there yet.
    if (!std::string_view(GetParam().name).starts_with("Pad")) {
        EXPECT_TRUE(std::any_of(screens.begin(), screens.end(), [](const std::string& s) {
            return s.starts_with("mail::MailComposeViewController");
        })) << "never reached the mail";
    }
}

// Its pages and what they open; the home screen under it is the test above's.
TEST_P(AppSweep, TheWalkthrough) {
    explore(true, 0);
}

// The expression line and the fee caption at their longest.
TEST_P(AppSweep, LongExpressionsAndFees) {
    open(false);
    type("123456789012345+123456789012345+123456789012345+123456789012345");
    check(*window, "a long expression");
    type("=");
    check(*window, "a long expression worked out");
    // A fee with many digits, applied; then an amount.
    open(false, [this] {
        settings->appGroupDefaults().setBool(true, SettingsKey::showTaxValue);
        settings->appGroupDefaults().setDouble(12.3456789, SettingsKey::taxValue);
    });
    type("1000");
    check(*window, "a long fee and 1000");
    type("{backspace}{backspace}{backspace}{backspace}123456789012");
    check(*window, "a long fee and a long amount");
}

INSTANTIATE_TEST_SUITE_P(Looks, AppSweep, sweep::looks(), sweep::lookName);

} // namespace
