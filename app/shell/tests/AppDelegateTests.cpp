// The application delegate: launch order, registered defaults, focus filter, background, pushes,
// shortcut items and handed-off activities.
#include <algorithm>

#include "app/converter/KTConverterView.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/shell/ScreenshotState.hpp"
#include "app/shell/tests/support/ShellTestSupport.hpp"
#include "platform/cloud/CloudNotification.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/Pasteboard.hpp"
#include "platform/ui/View.hpp"

namespace K = SettingsKey;
using shell_testing::ShellTest;

namespace {

// Reads the number string the model holds rather than a label, so the checks below compare "12.50"
// with a point even under a German locale.
std::string inputText(HomeVC& home) {
    return home.converterVC()->model()->inputNumberString();
}

} // namespace

TEST_F(ShellTest, LaunchRunsItsStepsInOrderAndReadsTheFocusFilterLater) {
    // Both stores get the flag, so a launch that cleared just one of them would still be caught by
    // the probe below.
    settings->appGroupDefaults().setBool(true, K::isAccessFromSafariExtension);
    settings->standardDefaults().setBool(true, K::isAccessFromSafariExtension);
    // The probe runs inside launch() and records what the stores hold at that very step; a look at
    // them after launch() has returned could not tell whether the clearing and registering came
    // before the watch session or after it.
    hooks->activateWatchSession = [this] {
        // By now the extension flag is cleared in both stores and the defaults are registered.
        calls.push_back(settings->appGroupDefaults().boolForKey(K::isAccessFromSafariExtension) ||
                                settings->standardDefaults().boolForKey(K::isAccessFromSafariExtension) ||
                                !settings->standardDefaults().isPresent(K::storedWindowOrder)
                            ? "watch too early"
                            : "watch");
    };
    EXPECT_TRUE(application->launch());
    // The focus filter waits for the run loop; everything else ran in order.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"relock", "receivePushes", "setupSync", "watch", "indexSpotlight"}));
    // The deferred reads of the filter are delivered here; before this line the list holds none.
    foundation::RunLoop::main().runUntilIdle();
    // One read for the launch, one for the activation that follows it.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "focusFilter"), 2);
    // Five ordered steps and two filter reads make seven, so any further recorded call, such as a
    // second indexing, fails here.
    EXPECT_EQ(calls.size(), 7u);
}

// Calls the registration alone, without a launch. Nine keys are compared one by one and four in
// the loop, which makes thirteen. The comparison goes through objectForKey because a bool read has
// no way to show that a key is missing: an unregistered key could pass for a registered false.
TEST_F(ShellTest, RegistersTheThirteenMirroredKeys) {
    delegate->registerDefaults();
    auto& standard = settings->standardDefaults();
    using foundation::PropertyValue;
    EXPECT_EQ(standard.objectForKey(K::isInputAtBottom), PropertyValue(false));
    // The default depends on the machine, so the expected value is asked of the settings instead
    // of being written down.
    EXPECT_EQ(standard.objectForKey(K::isHidePrivateEnabled),
              PropertyValue(settings->deviceCanAuthenticate()));
    EXPECT_EQ(standard.objectForKey(K::storedBasicKeypadOrder), PropertyValue(defaultBasicKeypadOrder()));
    EXPECT_EQ(standard.objectForKey(K::storedWidgetKeypadOrder), PropertyValue(defaultWidgetKeypadOrder()));
    EXPECT_EQ(standard.objectForKey(K::storedQuickActionOrder), PropertyValue(defaultQuickActionOrder()));
    EXPECT_EQ(standard.objectForKey(K::storedWindowOrder), PropertyValue(defaultWindowOrder()));
    EXPECT_EQ(standard.objectForKey(K::storedBookmarkFunctionOrder),
              PropertyValue(defaultBookmarkFunctionOrder()));
    EXPECT_EQ(standard.objectForKey(K::favouriteCurrencies),
              PropertyValue(KTCurrencyManager::defaultFavouriteCurrencyCodes()));
    EXPECT_EQ(standard.objectForKey(K::defaultWebAutoConvertValue), PropertyValue(false));
    // These four start as empty dictionaries, not as missing values. The key is printed on failure
    // because they share one check.
    for (auto key : {K::websiteExtensionRegionIdentifier, K::websiteExtensionInputCurrency,
                     K::websiteExtensionOutputCurrency, K::websiteExtensionAutoConvert})
        EXPECT_EQ(standard.objectForKey(key), PropertyValue(foundation::PropertyDictionary{})) << key;
}

// The cases run on one settings store without a reset between them, so each must also undo what
// the one before it wrote. The light theme stores true and 1; the JPY case after it has no theme
// of its own and must bring these back to false and 0.
TEST_F(ShellTest, FocusFilterWritesItsValuesOrNothingWhenItFails) {
    // Pins the user's own theme to 0, the value the two cases without a filter theme expect.
    settings->setThemeModeSelected(0);
    // An empty `from` stands for a filter without an input currency. `enabled` is expected as soon
    // as either the theme or the currency is set.
    struct Case {
        AppIntentThemeMode theme;
        std::optional<std::string> from;
        bool themeFlag;
        int themeValue;
        bool enabled;
    };
    for (const auto& c : {Case{AppIntentThemeMode::varnelDefault, std::nullopt, false, 0, false},
                          Case{AppIntentThemeMode::light, std::nullopt, true, 1, true},
                          Case{AppIntentThemeMode::varnelDefault, "JPY", false, 0, true}}) {
        // Starts from a fresh filter, so a currency or theme of the previous case can survive in
        // the stored values but not in the source.
        focus->filter = VarnelFocusFilter{};
        focus->filter.themeMode = c.theme;
        if (c.from) focus->filter.fromCurrency = CurrencyEntity{*c.from, *c.from, {}, std::nullopt};
        delegate->applyFocusFilter();
        auto& s = settings->standardDefaults();
        EXPECT_EQ(s.boolForKey(K::filterThemeModeSelected), c.themeFlag);
        EXPECT_EQ(s.objectForKey(K::filterValueForThemeModeSelected),
                  foundation::PropertyValue(std::int64_t(c.themeValue)));
        EXPECT_EQ(s.boolForKey(K::filterInputCurrencyCode), c.from.has_value());
        // The value key is filled even when the filter names no currency: it then holds "USD"
        // while its flag is false. A reader must therefore look at the flag first, since the value
        // alone does not tell whether a filter is in force.
        EXPECT_EQ(s.objectForKey(K::filterValueForInputCurrencyCode),
                  foundation::PropertyValue(c.from.value_or("USD")));
        // No case names an output currency, so the flag stays false and the value stays "EUR"
        // throughout.
        EXPECT_FALSE(s.boolForKey(K::filterOutputCurrencyCode));
        EXPECT_EQ(s.objectForKey(K::filterValueForOutputCurrencyCode), foundation::PropertyValue("EUR"));
        EXPECT_EQ(settings->isFocusFilterEnabled(), c.enabled);
    }
    // A failing read leaves every value as the last filter wrote it.
    auto before = settings->standardDefaults().dictionaryRepresentation();
    // The snapshot was taken after the JPY case, so a failing read that fell back to defaults
    // would change it: the input flag would drop to false and "JPY" would become "USD".
    focus->fails = true;
    delegate->applyFocusFilter();
    EXPECT_EQ(settings->standardDefaults().dictionaryRepresentation(), before);
    EXPECT_TRUE(console.contains("error - focus unavailable"));
}

// A filter that cannot be read is named on the converter: once the home screen is there, and once
// for each new problem, not at every activation while the user knows it.
TEST_F(ShellTest, AFilterThatCannotBeReadIsNamedOnTheConverterOnceForEachProblem) {
    const std::string reason = "The focus filter file cannot be read.";
    // Looks for the reason as a whole accessible text, not as a part of a longer one.
    const auto named = [&] {
        const auto texts = window->accessibleTexts();
        return std::find(texts.begin(), texts.end(), reason) != texts.end();
    };
    focus->fails = true;
    delegate->applyFocusFilter(); // at launch, before the window
    show();
    EXPECT_TRUE(named());
    // Once dismissed, the message can be seen to come back or not. Reads still fail at this point,
    // so the activation below meets the same problem again and has to stay silent.
    ASSERT_TRUE(window->tapAccessibilityIdentifier("messageDismissButton"));
    settle();
    EXPECT_FALSE(named());
    delegate->didBecomeActive();
    settle();
    EXPECT_FALSE(named());
    // Read again, then lost again: a new problem.
    focus->fails = false;
    // The successful read is what ends the old problem. Without it the next failure would count as
    // the one the user has already dismissed and would show nothing.
    delegate->applyFocusFilter();
    focus->fails = true;
    delegate->applyFocusFilter();
    settle();
    EXPECT_TRUE(named());
}

TEST_F(ShellTest, BackgroundLeavesTwoShortcutItemsReloadsWidgetsAndReindexes) {
    show();
    // Plants an item that must vanish: a background step that appended its own would leave three
    // items instead of two.
    application->setShortcutItems({ui::ShortcutItem{"stale", "Stale", "", "", {}}});
    // Showing the screen may have recorded calls of its own; the exact comparison below must see
    // just those of entering the background.
    calls.clear();
    delegate->didEnterBackground();
    const auto& items = application->shortcutItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (ui::ShortcutItem{AppDelegate::allClearShortcut, "New", "", "qa_all_clear", {}}));
    EXPECT_EQ(items[1], (ui::ShortcutItem{AppDelegate::cameraShortcut, "Camera", "", "qa_cam", {}}));
    EXPECT_EQ(calls, (std::vector<std::string>{"reloadAllTimelines", "indexSpotlight", "relock"}));
}

// Checks the relay twice, by calling it directly and through the receiver that the launch
// registers. No run loop turns between a push and the count, so the notification has to be posted
// within the call itself.
TEST_F(ShellTest, RelaysOnlyPushesOfTheEnginesSubscriptions) {
    delegate->didFinishLaunching({});
    int relayed = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        AppDelegate::remoteChangeNotification, nullptr, [&](const foundation::Notification& n) {
            ++relayed;
            ASSERT_TRUE(n.userInfo);
            // The push names its subscription under "ck.sid"; observers find the same value under
            // the cloud layer's own key.
            EXPECT_EQ(n.userInfo->at(cloud::CloudNotification::subscriptionIDKey),
                      foundation::PropertyValue("quondel-tape-items"));
        });
    struct Case {
        std::map<std::string, std::string> userInfo;
        BackgroundFetchResult result;
    };
    // The cases are one known subscription, an unknown one and a push that names no subscription
    // at all. The last two must be answered too, with noData.
    for (const auto& c : {Case{{{"ck.sid", "quondel-tape-items"}}, BackgroundFetchResult::newData},
                          Case{{{"ck.sid", "someone-elses"}}, BackgroundFetchResult::noData},
                          Case{{{"aps", "alert"}}, BackgroundFetchResult::noData}}) {
        // Counting the answers catches both a completion that is never called and one that is
        // called twice.
        int completions = 0;
        delegate->relayRemoteNotification(c.userInfo, [&](BackgroundFetchResult r) {
            ++completions;
            EXPECT_EQ(r, c.result);
        });
        EXPECT_EQ(completions, 1);
    }
    // One of the three pushes was relayed; the receiver below adds the second.
    EXPECT_EQ(relayed, 1);
    // Pushes of the cloud's push service reach the same relay.
    ASSERT_TRUE(pushReceiver);
    pushReceiver({{"ck.sid", "quondel-tape-items"}});
    EXPECT_EQ(relayed, 2);
}

TEST_F(ShellTest, PasteShortcutInsertsTheNumberOfAGermanAmount) {
    show();
    // The locale changes after the screen is up, and the paste must still read the comma of
    // "12,50" as the decimal sign.
    locale.emplace("de_DE");
    auto board = ui::Pasteboard::makeShared();
    // Puts a board of the test's own in place of the shared one until the test ends.
    foundation::Shared<ui::Pasteboard>::Override scopedBoard{board};
    struct Case {
        std::optional<std::string> pasted;
        std::string expected;
    };
    // The order matters, as the cases share one input. The first sets "12.50"; the text without
    // digits and the board without a string must leave it alone, so they expect the first case's
    // result again.
    for (const auto& c : {Case{"€ 12,50", "12.50"}, Case{"keine Ziffern", "12.50"},
                          Case{std::nullopt, "12.50"}, Case{"", "0"}}) {
        board->setString(c.pasted);
        application->performShortcutItem(ui::ShortcutItem{AppDelegate::pasteShortcut, "", "", "", {}});
        settle();
        EXPECT_EQ(inputText(*homeVC), c.expected) << c.pasted.value_or("(nothing)");
    }
    application->performShortcutItem(ui::ShortcutItem{AppDelegate::allClearShortcut, "", "", "", {}});
    settle();
    EXPECT_EQ(inputText(*homeVC), "0");
}

TEST_F(ShellTest, ShortcutsAndActivitiesNeedTheHomeScreen) {
    // No window: nothing happens and the activity is refused.
    bool handled = true;
    delegate->performActionForShortcutItem(ui::ShortcutItem{AppDelegate::allClearShortcut, "", "", "", {}},
                                           [&](bool h) { handled = h; });
    EXPECT_FALSE(handled);
    // Carries no currencies and no number, so whether it is accepted turns on its type and on the
    // home screen being there.
    ui::UserActivity activity{KTConverterView::activityType, "", {}, {}, true};
    EXPECT_FALSE(delegate->continueUserActivity(activity));
    show();
    EXPECT_TRUE(delegate->willContinueUserActivityWithType(KTConverterView::activityType));
    EXPECT_FALSE(delegate->willContinueUserActivityWithType("com.example.other"));
    EXPECT_TRUE(delegate->continueUserActivity(activity));
    EXPECT_FALSE(delegate->continueUserActivity(ui::UserActivity{"com.example.other", "", {}, {}, true}));
}

TEST_F(ShellTest, ScreenshotStateOnlyInAThrowAwayProfile) {
    EXPECT_TRUE(ScreenshotState::isRequested({"varnel", "--UITestsScreenshots"}));
    // The argument has to match as a whole and in its case: a longer word and a lower-case one do
    // not count.
    EXPECT_FALSE(ScreenshotState::isRequested({"varnel", "--UITestsScreenshotsX", "--uitestsscreenshots"}));
    {
        // Lasts for this block alone. At the closing brace VARNEL_HOME is back, which the apply()
        // further down needs in order to succeed.
        varnel_testing::ScopedEnv ownProfile("VARNEL_HOME", std::nullopt);
        EXPECT_FALSE(ScreenshotState::apply());
    }
    EXPECT_TRUE(console.contains(
        "--UITestsScreenshots is refused: it replaces the settings and saved conversions, so it needs a "
        "throw-away profile (VARNEL_HOME set to a temporary folder)"));
    // The test's home lies in the temporary folder. The screenshot state stills every animation
    // of the process: later tests of this process get theirs back.
    struct AnimationsBack {
        // A destructor restores them even if the test is left early; it is declared before apply()
        // so that it covers that call.
        ~AnimationsBack() { ui::View::setAnimationsEnabled(true); }
    } animationsBack;
    EXPECT_TRUE(ScreenshotState::apply());
    EXPECT_FALSE(ui::View::areAnimationsEnabled());
    EXPECT_EQ(UserDefaultsManager::inputCurrencyCode(), "JPY");
    EXPECT_EQ(UserDefaultsManager::outputCurrencyCode(), "USD");
}

TEST_F(ShellTest, ScreenshotQuickActionsFollowTheLocaleAndTheRates) {
    KTLatestExchangeData rates;
    rates.base = "USD";
    rates.rates = {{"USD", 1}, {"EUR", 0.8}, {"GBP", 0.75}};
    EXPECT_EQ(ScreenshotState::quickActionOrder("USD", &rates),
              (std::vector<std::string>{"cc_USD_EUR", "cr_EUR_USD_1.00", "tf_1.5_ATM fee", "cc_USD_CNY",
                                        "currency_rounding", "share"}));
    // The fourth code follows the currency passed in: "cc_USD_CNY" for USD, "cc_GBP_EUR" for GBP.
    EXPECT_EQ(ScreenshotState::quickActionOrder("GBP", &rates)[3], "cc_GBP_EUR");
    // Without rates the list has no "cr_" code and is five codes long, against six for USD with
    // rates.
    EXPECT_EQ(ScreenshotState::quickActionOrder("EUR", nullptr),
              (std::vector<std::string>{"cc_EUR_JPY", "cc_EUR_CAD", "tf_1.5_ATM fee", "currency_rounding",
                                        "share"}));
}

// The life cycle as the window host drives it: launch before the home screen exists (as the
// program starts), then the window's focus and minimising as the application's transitions.
TEST_F(ShellTest, LifeCycleShowsTheFocusFilterAtLaunchAndAtEveryActivation) {
    // The filter's pair, EUR to JPY, differs on both sides from the user's USD to EUR, so each
    // side shows which of the two is in force.
    focus->filter.fromCurrency = CurrencyEntity{"EUR", "EUR", "Euro", std::nullopt};
    focus->filter.toCurrency = CurrencyEntity{"JPY", "JPY", "Japanese Yen", std::nullopt};
    application->launch();
    // The program's order: the host shows the home screen and runs the loop, then hands the
    // window to the delegate.
    device::setCurrent(*device::profileMatching("iPhone SE (1st generation)"));
    window = std::make_shared<ui::Window>();
    homeVC = std::make_shared<HomeVC>();
    window->setRootViewController(homeVC);
    window->makeKeyAndVisible();
    settle();
    delegate->setWindow(window);
    settle();
    auto& model = *homeVC->converterVC()->model();
    auto& panel = *homeVC->converterVC()->converterView();
    EXPECT_EQ(model.currentInputCurrencyCode(), "EUR");
    EXPECT_EQ(model.currentOutputCurrencyCode(), "JPY");
    EXPECT_FALSE(panel.focusIndicatorBtn()->isHidden());

    // Losing the focus closes a popup held open on the keypad.
    auto key = homeVC->converterVC()->keyboardView()->a_settingsBtn();
    // A null target converts to window coordinates, which are the ones sendTouch is given.
    const auto centre = key->convertPointTo({key->bounds().midX(), key->bounds().midY()}, nullptr);
    window->sendTouch(ui::TouchPhase::began, centre, 1);
    // Keeps the finger down for half a second of the test's clock; the loop then runs what has
    // come due, which opens the popup.
    time.advance(0.5);
    foundation::RunLoop::main().runUntilIdle();
    // Stops the test if the popup never opened, since the check after resignActive() would then
    // pass without proving anything.
    ASSERT_FALSE(key->isPopupHidden());
    application->resignActive();
    EXPECT_TRUE(key->isPopupHidden());
    // Ends the touch that began above, so that it is not still down during the steps that follow.
    window->sendTouch(ui::TouchPhase::cancelled, centre, 1);

    // Minimised: widgets reloaded, the two shortcut items, the index rebuilt.
    calls.clear();
    application->enterBackground();
    EXPECT_EQ(calls, (std::vector<std::string>{"reloadAllTimelines", "indexSpotlight", "relock"}));
    EXPECT_EQ(application->shortcutItems().size(), 2u);

    // The focus ended meanwhile: restored, the converter is back to the user's own pair.
    focus->filter = VarnelFocusFilter{};
    calls.clear();
    application->becomeActive();
    settle();
    // Counts single names instead of comparing the whole list: one activation reads the filter
    // once and indexes once, whatever else it records.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "focusFilter"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "indexSpotlight"), 1);
    // The user's pair comes back because the filter's pair was laid over it and did not replace
    // it.
    EXPECT_EQ(model.currentInputCurrencyCode(), "USD");
    EXPECT_EQ(model.currentOutputCurrencyCode(), "EUR");
    EXPECT_TRUE(panel.focusIndicatorBtn()->isHidden());
}
