// Journeys through the composed app (the delegate, the home screen, the real window), acting only
// as a user can: taps on accessibility identifiers, keys, touch sequences on the keypad's popups,
// swipes and pulls. What is asserted is what the user then sees or what is stored.
#include <cstdlib>
#include <filesystem>

#include "app/bookmarks/QuondelTapeItem.hpp"
#include "app/converter/KTConverterView.hpp"
#include "app/pickers/tests/support/PickersTestSupport.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/quick-actions/QAEditCustomFee.hpp"
#include "app/quick-actions/tests/support/FeedbackRecorder.hpp"
#include "app/shell/tests/support/ShellTestSupport.hpp"
#include "app/widget-shared/WidgetPreviewController.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/LayoutFaults.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/widgets/WidgetCenter.hpp"

using shell_testing::ShellTest;

namespace {

class ConverterJourneyTest : public ShellTest {
  protected:
    // Dollars to euros at 0.9 and pounds at 0.8; no yen.
    std::shared_ptr<pickers_testing::FakeForex> forex = [] {
        auto fake = std::make_shared<pickers_testing::FakeForex>();
        fake->setLatestExchangeData(pickers_testing::rates({{"EUR", 0.9}, {"GBP", 0.8}}, 60));
        return fake;
    }();
    foundation::Shared<KTForex>::Override scopedForex{forex};
    shell_testing::CatalogForex catalogForex{forex};
    quick_actions_testing::FeedbackRecorder feedback;

    ConverterVC& converter() { return *homeVC->converterVC(); }
    KTConverterView& panel() { return *converter().converterView(); }
    KTKeyboardView& keypad() { return *converter().keyboardView(); }
    std::string output() { return panel().outputLabel()->text(); }
    std::string input() { return converter().model()->inputNumberString(); }

    ui::Point centre(const ui::View& view) {
        return view.convertPointTo({view.bounds().midX(), view.bounds().midY()}, nullptr);
    }

    // Keys as the host's --keys option types them; each is applied in a later turn of the loop.
    void type(const std::string& keys) {
        for (const auto& key : ui::parseKeys(keys)) {
            window->sendKey(key);
            foundation::RunLoop::main().runUntilIdle();
        }
        settle();
    }

    // Holds a function key until its popup opens, slides onto the item and lifts the finger.
    void chooseFromPopup(KTQuickActionButton& key, const ui::View& item) {
        window->sendTouch(ui::TouchPhase::began, centre(key));
        time.advance(0.5);
        ASSERT_FALSE(key.isPopupHidden());
        window->sendTouch(ui::TouchPhase::moved, centre(item));
        window->sendTouch(ui::TouchPhase::ended, centre(item));
        settle();
    }

    std::shared_ptr<KTQuickActionView> itemWithIdentifier(KTQuickActionButton& key, const std::string& id) {
        for (const auto& item : key.items())
            if (item->accessibilityIdentifier() == id) return item;
        return nullptr;
    }

    // A quick horizontal stroke across the input row.
    void swipeInputRow(double dx) {
        const ui::Point from = centre(*panel().inputContainerView());
        window->sendTouch(ui::TouchPhase::began, from);
        window->sendTouch(ui::TouchPhase::moved, {from.x + dx / 2, from.y});
        window->sendTouch(ui::TouchPhase::moved, {from.x + dx, from.y});
        window->sendTouch(ui::TouchPhase::ended, {from.x + dx, from.y});
        foundation::RunLoop::main().runUntilIdle();
    }

    std::vector<QuondelTapeItem> saved() { return store->fetchAllItems(); }
};

bool visible(ui::Window& window, const std::string& text) {
    const auto texts = window.accessibleTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace

// The custom-rate row's close button switches the rate off: the market rate converts again.
TEST_F(ConverterJourneyTest, ClosingTheCustomRateRowConvertsAtTheMarketRateAgain) {
    settings->setStoredQuickActionOrder({"cr_EUR_USD_1.1", "share"});
    show();
    type("10");
    auto& key = *keypad().a_quickActionBtn();
    auto item = itemWithIdentifier(key, "CustomRateButton");
    ASSERT_TRUE(item);
    chooseFromPopup(key, *item);
    EXPECT_EQ(panel().customRateLabel()->text(), "1 EUR = 1.1 USD");
    EXPECT_GT(panel().customRateViewBG()->alpha(), 0.99);
    EXPECT_EQ(output(), " $ 11");

    feedback.clear();
    ASSERT_TRUE(window->tapAccessibilityIdentifier("CustomRateButton"));
    settle();
    EXPECT_FALSE(settings->appGroupDefaults().boolForKey(SettingsKey::showCustomRate));
    EXPECT_LT(panel().customRateViewBG()->alpha(), 0.01);
    // 10 euros at the market rate: 10 / 0.9 dollars.
    EXPECT_EQ(output(), " $ 11.11");
    EXPECT_EQ(feedback.kinds(), (std::vector<int>{0}));
}

// Every refused key shakes the line the rules choose, and only that one.
TEST_F(ConverterJourneyTest, RefusedKeysShakeTheLinesTheRulesChoose) {
    show();
    struct Case {
        const char* typed;
        const char* refused;
        bool inputLine, expressionLine;
    };
    for (const Case& c : {Case{"5%", "3", false, true}, Case{"12.", ".", true, false},
                          Case{"123456789012345", "6", true, true}, Case{"5+", "%", false, true},
                          Case{"{escape}", "{backspace}", false, true}}) {
        type(c.typed);
        const std::string before = input();
        feedback.clear();
        for (const auto& key : ui::parseKeys(c.refused))
            window->sendKey(key);
        foundation::RunLoop::main().runUntilIdle();
        time.advance(0.03);
        // Mid-shake: moved sideways, back at rest once the four steps have run.
        EXPECT_EQ(panel().inputLabel()->transform().tx != 0, c.inputLine) << c.typed << c.refused;
        EXPECT_EQ(panel().inputExpressionLabel()->transform().tx != 0, c.expressionLine)
            << c.typed << c.refused;
        EXPECT_EQ(feedback.kinds(), (std::vector<int>{3})) << c.typed << c.refused;
        settle();
        EXPECT_EQ(panel().inputLabel()->transform().tx, 0);
        EXPECT_EQ(panel().inputExpressionLabel()->transform().tx, 0);
        EXPECT_EQ(input(), before);
        type("{escape}");
    }
}

// A swipe left on the input row undoes, a swipe right redoes, each saying so.
TEST_F(ConverterJourneyTest, SwipesOnTheInputRowUndoAndRedo) {
    show();
    type("12");
    swipeInputRow(-120);
    EXPECT_EQ(input(), "1");
    EXPECT_EQ(converter().notifyLabel()->text(), "Undo");
    EXPECT_DOUBLE_EQ(converter().notifyLabel()->presentationAlpha(), 1);
    settle();
    EXPECT_EQ(panel().inputLabel()->text(), "1");
    swipeInputRow(120);
    EXPECT_EQ(input(), "12");
    EXPECT_EQ(converter().notifyLabel()->text(), "Redo");
    settle();
    swipeInputRow(120);
    EXPECT_EQ(input(), "12");
    EXPECT_EQ(converter().notifyLabel()->text(), "Nothing to Redo");
}

// A double tap on the panel opens the widget preview at once (no animation); a double tap on the
// preview closes it. Quick taps on the panel's buttons and on the keypad stay single taps.
TEST_F(ConverterJourneyTest, ADoubleTapOnThePanelOpensTheWidgetPreviewAndOneOnThePreviewClosesIt) {
    show("iPhone 14");
    // A focus filter in force shows the panel's focus button.
    focus->filter.themeMode = AppIntentThemeMode::light;
    delegate->applyFocusFilter();
    settle();
    auto preview = [&] {
        return std::dynamic_pointer_cast<WidgetPreviewController>(window->topViewController());
    };
    const auto doubleTap = [&](ui::Point at) {
        window->tap(at);
        window->tap(at);
        foundation::RunLoop::main().runUntilIdle();
    };
    // Two quick presses of a key type it twice.
    doubleTap(centre(*keypad().numberBtn(4)));
    settle();
    EXPECT_EQ(input(), "44");
    EXPECT_FALSE(preview());
    // A double tap on the panel's focus button is two presses of the button: off and on again.
    ASSERT_FALSE(panel().focusIndicatorBtn()->isHidden());
    ASSERT_TRUE(settings->isFocusFilterTempEnabled());
    doubleTap(centre(*panel().focusIndicatorBtn()));
    settle();
    EXPECT_TRUE(settings->isFocusFilterTempEnabled());
    EXPECT_FALSE(preview());

    doubleTap(centre(*panel().outputLabel()));
    ASSERT_TRUE(preview());
    const auto column = preview()->widgetContainerView();
    // Presented directly: the preview covers the window before any animation time passes.
    window->layoutIfNeeded();
    EXPECT_EQ(column->convertRectTo(column->bounds(), nullptr).height(), window->bounds().height());
    EXPECT_EQ(column->accessibilityIdentifier(), "WidgetContainerView");
    settle();
    ASSERT_TRUE(window->tapAccessibilityIdentifier("WidgetContainerView"));
    ASSERT_TRUE(window->tapAccessibilityIdentifier("WidgetContainerView"));
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(preview());
    EXPECT_EQ(window->topViewController(), homeVC);
    EXPECT_EQ(input(), "44");
}

// The title field's bar: "Private" makes the saved bookmark private; "Dismiss" and a tap on the
// dimmed row close the field without saving.
TEST_F(ConverterJourneyTest, ATitledBookmarkCanBeMadePrivateOrCancelled) {
    show();
    type("10");
    auto& equal = *keypad().a_equaltoBtn();
    auto titled = itemWithIdentifier(equal, "BookmarkWithTitleButton");
    ASSERT_TRUE(titled);
    chooseFromPopup(equal, *titled);
    type("Lunch");
    ASSERT_TRUE(window->tapAccessibilityIdentifier("PrivateSwitch"));
    type("{return}");
    auto items = saved();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, "Lunch");
    EXPECT_TRUE(items[0].isPrivate);
    EXPECT_TRUE(panel().bookmarkTextField()->isHidden());
    EXPECT_FALSE(visible(*window, "Dismiss"));

    // Dismiss: nothing saved; the switch starts off at every opening.
    type("{cmd+b}");
    EXPECT_FALSE(panel().kbPrivateSwitch()->isOn());
    EXPECT_TRUE(visible(*window, "Dismiss"));
    type("Dinner");
    ASSERT_TRUE(window->tapAccessibilityIdentifier("DismissKeyboardButton"));
    settle();
    EXPECT_TRUE(panel().bookmarkTextField()->isHidden());
    EXPECT_EQ(saved().size(), 1u);

    // A tap on the dimmed input row, above the field.
    type("{cmd+b}");
    type("Tea");
    const auto row = panel().inputContainerView();
    window->tap(row->convertPointTo({row->bounds().midX(), 3}, nullptr));
    settle();
    EXPECT_TRUE(panel().bookmarkTextField()->isHidden());
    EXPECT_EQ(saved().size(), 1u);
    // The keys reach the keypad again.
    type("5");
    EXPECT_EQ(input(), "15");
}

// The expression line groups its numbers with the locale's separators.
TEST_F(ConverterJourneyTest, TheExpressionLineGroupsWithTheLocalesSeparators) {
    struct Case {
        const char* locale;
        const char* typed;
        const char* expression;
        const char* value;
    };
    for (const Case& c : {Case{"en_US", "1234.5+6", "1,234.5 + 6", "1,240.5"},
                          Case{"de_DE", "1234,5+6", "1.234,5 + 6", "1.240,5"}}) {
        locale.reset();
        locale.emplace(c.locale);
        show();
        type("{escape}");
        type(c.typed);
        EXPECT_EQ(panel().inputExpressionLabel()->text(), c.expression);
        EXPECT_EQ(panel().inputLabel()->text(), c.value);
    }
}

// A pair without a rate shows no amount, and a bookmark of it is refused.
TEST_F(ConverterJourneyTest, APairWithoutARateShowsNoAmountAndSavesNothing) {
    settings->setStoredQuickActionOrder({"cc_USD_JPY", "share"});
    show();
    type("10");
    EXPECT_FALSE(output().empty());
    auto& key = *keypad().a_quickActionBtn();
    const auto items = key.items();
    auto pair = std::find_if(items.begin(), items.end(),
                             [](const auto& item) { return item->hintString() == "USD to JPY"; });
    ASSERT_NE(pair, items.end());
    chooseFromPopup(key, **pair);
    EXPECT_EQ(panel().outputCurrencyCodeBtn()->title(ui::stateNormal), "JPY");
    EXPECT_EQ(output(), "");
    EXPECT_EQ(panel().transactionFeeLabel()->text(), "");

    type("{return}");
    EXPECT_TRUE(saved().empty());
    EXPECT_EQ(converter().messageBanner().messageLabel()->text(), "Error");
}

// A pull to refresh that brings new rates also reloads the widgets.
TEST_F(ConverterJourneyTest, APullToRefreshReloadsTheWidgets) {
    show();
    const auto before = widgets::WidgetCenter::shared().reloadCount();
    const ui::Point from = centre(*panel().outputContainerView());
    window->sendTouch(ui::TouchPhase::began, from);
    for (double dy = 20; dy <= 280; dy += 20) {
        time.advance(0.02);
        window->sendTouch(ui::TouchPhase::moved, {from.x, from.y + dy});
    }
    window->sendTouch(ui::TouchPhase::ended, {from.x, from.y + 280});
    foundation::RunLoop::main().runUntilIdle();
    ASSERT_EQ(forex->pending.size(), 1u);
    forex->answer(pickers_testing::rates({{"EUR", 0.5}, {"GBP", 0.8}}, 0));
    settle();
    EXPECT_EQ(converter().refreshLabel()->text(), "Done");
    EXPECT_EQ(widgets::WidgetCenter::shared().reloadCount(), before + 1);
}

// Notices take their look from the theme: the accent for what went well, the secondary colours
// for an error; a rounded label with its insets.
TEST_F(ConverterJourneyTest, NoticesTakeTheThemesLook) {
    show();
    swipeInputRow(-120);
    const auto& label = *converter().notifyLabel();
    EXPECT_EQ(label.text(), "Nothing to Undo");
    EXPECT_EQ(label.backgroundColor(), ThemeManager::secondaryBackgroundColor());
    EXPECT_EQ(label.textColor(), ThemeManager::secondaryTextColor());
    EXPECT_DOUBLE_EQ(label.layer().cornerRadius(), 6);
    EXPECT_EQ(label.textInsets(), (graphics::EdgeInsets{7, 10, 7, 10}));
    type("{cmd+c}");
    EXPECT_EQ(label.text(), "Copied");
    EXPECT_EQ(label.backgroundColor(), ThemeManager::accentColor());
    EXPECT_EQ(label.textColor(), ThemeManager::secondaryBackgroundColor());
}

// The fee editor refuses a fee of 0 (stored, it would stand for 2.5 %) and says why.
TEST_F(ConverterJourneyTest, TheFeeEditorRefusesAZeroFeeAndSaysWhy) {
    show();
    const auto before = settings->storedQuickActionOrder();
    ASSERT_TRUE(window->tapAccessibilityIdentifier("CustomActionsButton"));
    settle();
    ASSERT_TRUE(window->tapAccessibilityIdentifier("TopBarOtherButton"));
    settle();
    ASSERT_TRUE(window->tapAccessibilityIdentifier("New Transaction Fee"));
    settle();
    ASSERT_TRUE(window->tapAccessibilityIdentifier("titleTextField"));
    type("Free");
    ASSERT_TRUE(window->tapAccessibilityIdentifier("exchangeFeeTextField"));
    type("0");
    EXPECT_TRUE(visible(*window, "A fee of 0% is no fee: remove the applied fee instead."));
    if (const char* dir = std::getenv("VARNEL_RENDER_DIR")) {
        EXPECT_TRUE(
            ui::Renderer::render(*window).writePNG(std::filesystem::path(dir) / "fee-zero-se-dark.png"));
    }
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(homeVC->presentedViewController());
    ASSERT_TRUE(nav);
    auto editor = std::dynamic_pointer_cast<QAEditCustomFee>(nav->topViewController());
    ASSERT_TRUE(editor);
    window->tap(centre(*editor->saveBtn()));
    settle();
    EXPECT_EQ(settings->storedQuickActionOrder(), before);
    EXPECT_EQ(nav->topViewController(), editor);

    // Any fee above 0 is saved.
    type(".5");
    EXPECT_FALSE(visible(*window, "A fee of 0% is no fee: remove the applied fee instead."));
    window->tap(centre(*editor->saveBtn()));
    settle();
    EXPECT_EQ(settings->storedQuickActionOrder().back(), "tf_0.5_Free");
}

// The keypad's own switches: sound in the settings key's popup, rounding in the custom-actions
// popup (where the stored order puts it among the first four).
TEST_F(ConverterJourneyTest, ThePopupSwitchesForSoundAndRounding) {
    settings->setStoredQuickActionOrder({"currency_rounding", "share"});
    show();
    type("10");
    const bool sound = FeedbackManager::shared().soundEnabled();
    chooseFromPopup(*keypad().a_settingsBtn(), *keypad().soundToggleAction());
    EXPECT_EQ(FeedbackManager::shared().soundEnabled(), !sound);
    EXPECT_EQ(settings->appGroupDefaults().boolForKey(SettingsKey::feedbackEnabled), !sound);

    EXPECT_NE(output().find("€"), std::string::npos) << output();
    chooseFromPopup(*keypad().a_quickActionBtn(), *keypad().roundToggleAction());
    EXPECT_FALSE(UserDefaultsManager::isCurrencyRoundingEnabled());
    // Without rounding the amount shows as a plain number.
    EXPECT_EQ(output(), "9");
}

// The screens these journeys change, on the small and default phones and the large pad, dark and
// light: the custom-rate row, a line mid-shake, the row closed, and the title field's bar, with
// the de_DE expression line (VARNEL_RENDER_DIR keeps the pictures).
TEST_F(ConverterJourneyTest, TheChangedStatesFitOnPhoneAndPad) {
    const char* dir = std::getenv("VARNEL_RENDER_DIR");
    locale.reset();
    locale.emplace("de_DE");
    auto fits = [](const ui::Label& label) {
        return label.intrinsicContentSize().width <= label.bounds().width() + 0.5;
    };
    for (const char* device : {"iPhone SE (1st generation)", "iPhone 14", "iPad Pro (12.9-inch)"}) {
        for (int mode : {0, 1}) {
            settings->setThemeModeSelected(mode);
            settings->setStoredQuickActionOrder({"cr_EUR_USD_1.1", "share"});
            show(device);
            const std::string name = std::string(device).starts_with("iPad")        ? "pad"
                                     : std::string(device).starts_with("iPhone 14") ? "phone"
                                                                                    : "se";
            const std::string suffix = name + (mode == 1 ? "-light.png" : "-dark.png");
            auto keep = [&](const std::string& state) {
                if (!dir) return;
                EXPECT_TRUE(
                    ui::Renderer::render(*window).writePNG(std::filesystem::path(dir) / (state + suffix)));
            };
            type("{escape}1234,5+6%");
            auto& key = *keypad().a_quickActionBtn();
            chooseFromPopup(key, *itemWithIdentifier(key, "CustomRateButton"));
            EXPECT_TRUE(fits(*panel().customRateLabel())) << device;
            EXPECT_TRUE(fits(*panel().inputExpressionLabel())) << device;
            keep("custom-rate-");
            window->sendKey(ui::parseKeys("3").front());
            foundation::RunLoop::main().runUntilIdle();
            time.advance(0.03);
            keep("shake-");
            settle();
            ASSERT_TRUE(window->tapAccessibilityIdentifier("CustomRateButton"));
            settle();
            keep("custom-rate-closed-");

            type("{cmd+b}Lunch");
            const auto& bar = *panel().kbAccessoryView();
            EXPECT_NEAR(bar.convertRectTo(bar.bounds(), nullptr).maxY(),
                        window->bounds().maxY() - window->safeAreaInsets().bottom, 0.5);
            const ui::Rect dismiss = panel().kbDismissBtn()->frame();
            const ui::Rect privateSwitch = panel().kbPrivateSwitch()->frame();
            EXPECT_LT(dismiss.maxX(), privateSwitch.minX()) << device;
            EXPECT_LE(privateSwitch.maxX(), bar.bounds().width()) << device;
            EXPECT_TRUE(visible(*window, "Private")) << device;
            keep("title-bar-");
            type("{escape}");
            ASSERT_TRUE(window->tapAccessibilityIdentifier("DismissKeyboardButton"));
            settle();
        }
    }
}

// A fifteen-digit amount: the converted amount and the typed line keep to their rooms beside the
// currency codes, shrinking their fonts to fit whole; no code is squeezed and nothing is covered.
TEST_F(ConverterJourneyTest, ALongAmountKeepsBesideTheCurrencyCodes) {
    for (const char* device : {"iPhone SE (1st generation)", "iPhone 14", "iPad Pro (12.9-inch)"}) {
        for (int mode : {0, 1}) {
            settings->setThemeModeSelected(mode);
            show(device);
            type("{escape}123456789012345");
            ASSERT_EQ(input(), "123456789012345") << device;
            auto inWindow = [](const ui::View& v) { return v.convertRectTo(v.bounds(), nullptr); };
            const ui::Rect row = inWindow(*panel().outputContainerView());
            const ui::Rect code = inWindow(*panel().outputCurrencyCodeBtn());
            const ui::Rect amount = inWindow(*panel().outputLabel());
            EXPECT_GE(amount.minX(), code.maxX() + 8 - 0.5) << device;
            EXPECT_LE(amount.maxX(), row.maxX() + 0.5) << device;
            EXPECT_FALSE(output().empty()) << device;
            const ui::Rect typed = inWindow(*panel().inputLabel());
            EXPECT_GE(typed.minX(), inWindow(*panel().inputCurrencyCodeBtn()).maxX() + 8 - 0.5) << device;
            if (const char* dir = std::getenv("VARNEL_RENDER_DIR")) {
                const std::string name =
                    std::string("long-amount-") + device + (mode ? "-light.png" : "-dark.png");
                EXPECT_TRUE(ui::Renderer::render(*window).writePNG(std::filesystem::path(dir) / name));
            }
            for (const auto& fault : ui::layoutFaults(*window))
                ADD_FAILURE() << device << (mode ? " light: " : " dark: ") << fault.description();
        }
    }
}
