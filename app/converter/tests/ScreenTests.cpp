/*
 * Drives the converter screen through keypad presses, key events, touches, a notification and
 * restored activities, then reads the outcome from its labels, model and stored settings. The
 * fixture's show() builds window and screen, so a setting that must be there at launch is written
 * before it. New input text reaches the model in a later turn of the main loop, which is why tests
 * call settle(), or press(), which ends with it, before they read anything. The ConverterLayout
 * table is checked on its own, without a window.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/converter/ConverterLayout.hpp"
#include "app/converter/PlaceholderScreen.hpp"
#include "app/converter/tests/support/ScreenTestSupport.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/quick-actions/KTQuickActionView.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PopoverPresentationController.hpp"
#include "platform/ui/Touch.hpp"

using converter_testing::ScreenTest;

namespace {

TEST_F(ScreenTest, TypingShowsTheExpressionItsValueAndTheConversion) {
    show();
    // The whole chain is followed with one number: 12 + 3 is 15, and 15 USD at the fixture's rate
    // of 0.9 is 13.5 EUR.
    press({"1", "2", "+", "3"});
    const auto& panel = screen->converterView();
    // The attributed text is optional, so the assertion ends the test here rather than letting the
    // next line dereference nothing.
    ASSERT_TRUE(panel->inputExpressionLabel()->attributedText());
    EXPECT_EQ(panel->inputExpressionLabel()->attributedText()->string(), "12 + 3");
    EXPECT_FALSE(panel->inputExpressionLabel()->isHidden());
    EXPECT_EQ(panel->inputLabel()->text(), "15");
    EXPECT_EQ(panel->inputValueDouble(), 15);
    ASSERT_TRUE(panel->outputLabel()->resultAsDouble());
    EXPECT_DOUBLE_EQ(*panel->outputLabel()->resultAsDouble(), 13.5);
    // While an expression is open the key has to work as "equals", so bookmark mode is off; it
    // returns below once the text counts as a plain number.
    EXPECT_FALSE(screen->keyboardView()->bookmarkMode());
    // The label puts spaces around the operator, while the stored form has none: "12 + 3" is saved
    // as "12+3".
    EXPECT_EQ(settings->appGroupDefaults().stringForKey(SettingsKey::startingInputValue), "12+3");

    // A hyphen-minus is no operator: a plain number again, the equal key saves.
    screen->setInputNumberString("5-3");
    settle();
    EXPECT_TRUE(panel->inputExpressionLabel()->isHidden());
    EXPECT_TRUE(screen->keyboardView()->bookmarkMode());

    // More ")" than "(": opened in front, nothing converted in that pass.
    screen->setInputNumberString("2)");
    settle();
    // The missing bracket is added to the model's own text, not just to what the label shows.
    EXPECT_EQ(screen->model()->inputNumberString(), "(2)");
}

TEST_F(ScreenTest, LongExpressionStaysInItsColumnAndKeepsItsEnd) {
    show();
    // Four numbers of 15 digits joined by three plus signs make 63 characters, far more than the
    // label's column can hold. They go through the window as key events, not through the keypad
    // view.
    for (const auto& key : ui::parseKeys("123456789012345+123456789012345+123456789012345+123456789012345"))
        window->sendKey(key);
    settle();
    const auto& panel = screen->converterView();
    const auto& expression = *panel->inputExpressionLabel();
    const auto& name = *panel->inputCurrencyNameLabel();
    ASSERT_FALSE(expression.isHidden());
    // A label narrower than its intrinsic width would cut its text, so this shows that the long
    // expression did not squeeze the currency name.
    EXPECT_GE(name.bounds().width(), name.intrinsicContentSize().width) << name.text();
    // Frames of different views compare only in one coordinate system, so both labels are
    // converted to the window's before their edges are set side by side.
    const auto inWindow = [&](const ui::View& v) { return v.convertRectTo(v.bounds(), window.get()); };
    EXPECT_GE(inWindow(expression).minX(), inWindow(name).maxX());
    // The text is cut inside the label, at its head: the end where typing happens shows.
    EXPECT_GE(expression.textFrame().minX(), 0);
    EXPECT_FALSE(expression.showsWholeText());
    EXPECT_EQ(expression.lineBreakMode(), graphics::LineBreakMode::byTruncatingHead);
}

TEST_F(ScreenTest, FeeCaptionLeavesTheOutputNameWhole) {
    // Both settings are written before show() so that the caption is already there in the first
    // layout. The many decimals of the fee put the caption's width to the test.
    settings->appGroupDefaults().setBool(true, SettingsKey::showTaxValue);
    settings->appGroupDefaults().setDouble(12.34567, SettingsKey::taxValue);
    // The screen is looked up inside the lambda because each show() replaces it. A failed ASSERT
    // in here leaves only the lambda, so the later checks still run, and `when` tells which round
    // failed.
    const auto check = [&](const std::string& when) {
        const auto& panel = screen->converterView();
        const auto& caption = *panel->transactionFeeLabel();
        const auto& name = *panel->outputCurrencyNameLabel();
        ASSERT_FALSE(caption.isHidden()) << when;
        EXPECT_EQ(name.text(), "Euro");
        EXPECT_GE(name.bounds().width(), name.intrinsicContentSize().width) << when;
        EXPECT_TRUE(caption.showsWholeText()) << when << ": " << caption.text();
        const auto inWindow = [&](const ui::View& v) { return v.convertRectTo(v.bounds(), window.get()); };
        EXPECT_GE(inWindow(caption).minX(), inWindow(name).maxX()) << when;
        EXPECT_LE(inWindow(caption).maxX(), window->bounds().width()) << when;
    };
    for (const std::string device : {"iPhone SE (1st generation)", "iPhone 14"}) {
        // At launch with a stored amount, then typed.
        settings->appGroupDefaults().setString("123456789012", SettingsKey::startingInputValue);
        show(device);
        check(device + ", launched");
        for (const auto& key : ui::parseKeys("{escape}9876543210"))
            window->sendKey(key);
        settle();
        check(device + ", typed");
    }
}

TEST_F(ScreenTest, EveryHintOfTheSettingsKeysPopupShowsWhole) {
    for (const char* device : {"iPhone SE (1st generation)", "iPhone 14", "iPad Pro (12.9-inch)"}) {
        show(device);
        const auto& key = *screen->keyboardView()->a_settingsBtn();
        // A null target converts to window coordinates, the same space in which the touches are
        // sent.
        const auto centre = [&](const ui::View& v) { return v.convertPointTo(v.bounds().center(), nullptr); };
        // Held until the popup opens, then slid over each item in turn.
        window->sendTouch(ui::TouchPhase::began, centre(key));
        // Virtual time has to move for the hold to count: the popup opens after a delay, and no
        // real time passes in the test.
        time.advance(0.45);
        window->layoutIfNeeded();
        const auto items = key.items();
        // The assertion also keeps the loop below from passing without checking anything when the
        // popup did not open.
        ASSERT_EQ(items.size(), 4u) << device;
        for (const auto& item : items) {
            window->sendTouch(ui::TouchPhase::moved, centre(*item));
            time.advance(0.5);
            window->layoutIfNeeded();
            // The title is read again after each move, since its text and size depend on the item
            // under the finger.
            const auto& hint = *key.popupTitle();
            // All its lines, wrapped inside the label's margins, fit there.
            const auto insets = hint.textInsets();
            const ui::Size room{hint.bounds().width() - insets.left - insets.right,
                                hint.bounds().height() - insets.top - insets.bottom};
            const ui::Size text = graphics::measureText(hint.displayedText(), room.width, 0);
            // One point of slack absorbs rounding between the measured text height and the label's
            // laid-out height.
            EXPECT_LE(text.height, room.height + 1) << device << ": " << hint.text();
            EXPECT_TRUE(hint.showsWholeText()) << device << ": " << hint.text();
            const ui::Rect shown = hint.convertRectTo(hint.bounds(), nullptr);
            EXPECT_GE(shown.minX(), 0) << device;
            EXPECT_LE(shown.maxX(), window->bounds().width()) << device;
        }
        // The touch is ended before the next device's window replaces this one, and by cancelling,
        // so that lifting the finger does not pick an item.
        window->sendTouch(ui::TouchPhase::cancelled, centre(key));
        settle();
    }
}

TEST_F(ScreenTest, InputTextChangesInALaterTurn) {
    show();
    screen->setInputNumberString("7");
    // No settle() comes before this line on purpose: the old "0" must still be there until the
    // main loop has run.
    EXPECT_EQ(screen->model()->inputNumberString(), "0");
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(screen->model()->inputNumberString(), "7");
}

TEST_F(ScreenTest, HandedOffActivityFollowsTheConversion) {
    show();
    const auto& panel = screen->converterView();
    // "0" never becomes current.
    EXPECT_FALSE(panel->isActivityCurrent());
    press({"4", "2"});
    ASSERT_TRUE(panel->userActivity());
    EXPECT_EQ(panel->userActivity()->activityType, "com.halvenworks.quondel.home-info");
    EXPECT_TRUE(panel->isActivityCurrent());
    // The persistent identifier names only the currency pair, so 42 and 43 USD to EUR share it.
    // The target content identifier below also carries the amount.
    EXPECT_EQ(panel->activityPersistentIdentifier(), "com.halvenworks.quondel.quicknotes_USD_EUR");
    EXPECT_EQ(panel->activityTargetContentIdentifier(), "com.halvenworks.quondel.quicknotes_42_USD_EUR");
    EXPECT_EQ(panel->userActivity()->userInfo,
              (std::map<std::string, std::string>{
                  {"inputCurrency", "USD"}, {"inputNumber", "42"}, {"outputCurrency", "EUR"}}));
    const std::string title = panel->userActivity()->title;
    // 42 × 0.9 is 37.8, which the title rounds to €38. The first line ends with a space before the
    // line break, and the two substrings together cover the whole title.
    EXPECT_EQ(title.substr(0, title.find('\n')), "42 USD = €38 EUR ");
    EXPECT_EQ(title.substr(title.find('\n')), "\nas on Jan 01, 2026");

    // The same code again rebuilds nothing; a new one does.
    const int generation = panel->activityGeneration();
    panel->setInputCurrencyCode("USD");
    EXPECT_EQ(panel->activityGeneration(), generation);
    panel->setInputCurrencyCode(std::nullopt);
    // Exactly one step up: a single changed code must not rebuild the activity twice.
    EXPECT_EQ(panel->activityGeneration(), generation + 1);
    // With one code missing the identifier drops the pair altogether, although the output is still
    // EUR, and there is no user info to hand over.
    EXPECT_EQ(panel->activityIdentifier(), "com.halvenworks.quondel.quicknotes");
    EXPECT_FALSE(panel->activityUserInfo());

    screen->kbACBtnTapped();
    settle();
    EXPECT_EQ(screen->model()->inputNumberString(), "0");
    EXPECT_FALSE(panel->isActivityCurrent());
}

TEST_F(ScreenTest, RestoringAHandedOffActivityChecksWhatArrives) {
    show();
    // One activity is reused, with a single fault at a time, so each refusal can only come from
    // the entry named beside it.
    ui::UserActivity activity;
    activity.userInfo = {{"inputCurrency", "GBP"}, {"outputCurrency", "EUR"}};
    EXPECT_FALSE(screen->restoreUserActivityState(activity)); // no number
    activity.userInfo["inputNumber"] = "12+3";
    activity.userInfo["outputCurrency"] = "../../etc";
    EXPECT_FALSE(screen->restoreUserActivityState(activity)); // not a catalog code
    activity.userInfo["outputCurrency"] = "EUR";
    activity.userInfo["inputNumber"] = "rm -rf";
    EXPECT_FALSE(screen->restoreUserActivityState(activity)); // not keypad text
    // Had a refused activity been applied in part, its valid GBP would be stored here in place of
    // USD.
    EXPECT_EQ(UserDefaultsManager::inputCurrencyCode(), "USD");

    activity.userInfo["inputNumber"] = "12+3";
    EXPECT_TRUE(screen->restoreUserActivityState(activity));
    settle();
    EXPECT_EQ(screen->model()->currentInputCurrencyCode(), "GBP");
    EXPECT_EQ(screen->model()->inputNumberString(), "12+3");
    // Restoring counts as a starting state and not as an edit, so it leaves nothing to undo.
    EXPECT_FALSE(screen->model()->undoManager()->canUndo());
}

TEST_F(ScreenTest, UseConversionKeepsTheSavedAmountExactly) {
    show();
    // The amount travels as a double and must come back as plain text with every digit. Formatting
    // to six significant digits would give 1.23457e+06, and grouping would add commas.
    foundation::PropertyDictionary info{{"inputCurrencyCode", foundation::PropertyValue("EUR")},
                                        {"outputCurrencyCode", foundation::PropertyValue("GBP")},
                                        {"inputNumber", foundation::PropertyValue(1234567.89)}};
    foundation::NotificationCenter::defaultCenter().post("useConversionNotification", nullptr, info);
    settle();
    EXPECT_EQ(screen->model()->inputNumberString(), "1234567.89");
    EXPECT_EQ(screen->converterView()->inputCurrencyCodeBtn()->title(ui::stateNormal), "EUR");
    EXPECT_EQ(screen->converterView()->outputCurrencyCodeBtn()->title(ui::stateNormal), "GBP");
}

// MARK: - layout

struct LayoutCase {
    // One row of the table: the size class and screen diagonal that go in, and the layout that
    // must come out.
    SizeClasser sizeClass;
    double diagonal;
    ConverterLayout expected;
};

TEST(ConverterLayout, FollowsTheSizeClassAndDiagonal) {
    const SizeClasser phone{SizeClasser::portrait, SizeClasser::iPhonePortrait};
    const SizeClasser padPortrait{SizeClasser::portrait, SizeClasser::iPadPortrait};
    const SizeClasser padLandscape{SizeClasser::landscape, SizeClasser::iPadLandscape};
    // The expected values are given by position: first the horizontal padding, third the keypad's
    // top, fifth its bottom, which is negative because it lies above the container's lower edge. A
    // split flag is joined to a base class with |, and in landscape each split has its own row
    // since one third, half and two thirds differ.
    const LayoutCase cases[] = {
        {phone, 5.8, {20, true, 10, 10, -60}},
        {phone, 5.5, {20, true, 35.0 / 3, 21.875, -175.0 / 6}},
        {phone, 4.7, {20, true, 10, 5, -20}},
        {phone, 4.0, {20, true, 5, 5, -5}},
        {phone, 6.1, {20, true, 10, 5, -30}},
        {{SizeClasser::landscape, SizeClasser::iPhoneLandscape}, 6.1, {20, true, 0, 50, 0}},
        {padPortrait | SizeClasser::splitOneThird, 12.9, {50, true, 25, 0, -50}},
        {padPortrait | SizeClasser::splitTwoThirds, 12.9, {50, true, 25, 0, -50}},
        {padPortrait, 12.9, {50, true, 25, 25, -50}},
        {padLandscape | SizeClasser::splitOneThird, 12.9, {15, true, 10, 0, -20}},
        {padLandscape | SizeClasser::splitHalf, 12.9, {25, true, 10, 10, -20}},
        {padLandscape | SizeClasser::splitTwoThirds, 12.9, {50, true, 20, 20, -40}},
        {padLandscape, 12.9, {50, true, 20, 20, -40}},
        {SizeClasser{}, 6.1, {25, false, 15, 15, -15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sizeClass.rawValue() << " " << c.diagonal);
        EXPECT_EQ(ConverterLayout::forClass(c.sizeClass, c.diagonal), c.expected);
    }
    // A missing size class gives no layout at all, unlike the empty class in the last row, which
    // gets the fallback values.
    EXPECT_EQ(ConverterLayout::forClass(std::nullopt, 6.1), std::nullopt);
    // The literals check the two fields by name and to the last digit: 35 / 3 and -175 / 6 must
    // stay unrounded.
    EXPECT_EQ(ConverterLayout::forClass(phone, 5.5)->keypadTop, 11.666666666666666);
    EXPECT_EQ(ConverterLayout::forClass(phone, 5.5)->keypadBottom, -29.166666666666668);
}

TEST_F(ScreenTest, LayoutIsAppliedToTheKeypadContainer) {
    show();
    ASSERT_TRUE(screen->appliedLayout());
    // The default device has a 4-inch screen, so these constants match the table's row for a
    // portrait phone at 4.0: top 5, bottom -5, padding 20.
    EXPECT_EQ(screen->kbcTopConstraint()->constant(), 5);
    EXPECT_EQ(screen->kbcBottomConstraint()->constant(), -5);
    EXPECT_EQ(screen->converterView()->horizontalPadding(), 20);
    // The keypad fits the window.
    const ui::Rect keypad = screen->keyboardView()->convertRectTo(screen->keyboardView()->bounds(), nullptr);
    EXPECT_LE(keypad.maxY(), window->bounds().height());
}

} // namespace

TEST_F(ScreenTest, LaysOutWithoutBreakingAConstraint) {
    for (const char* device : {"iPhone SE (1st generation)", "iPad Pro (12.9-inch)"}) {
        // This capture hides the fixture's own and starts empty for each device. It is opened
        // before show() because the first layout, where a conflict would be logged, happens in
        // there.
        varnel_testing::ConsoleCapture console;
        show(device);
        settle();
        for (const auto& line : console.lines())
            EXPECT_EQ(line.find("Unable to simultaneously satisfy constraints"), std::string::npos) << device;
    }
}
