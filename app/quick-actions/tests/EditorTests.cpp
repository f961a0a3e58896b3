/*
 * Checks the quick-action editors by driving them inside a real navigation stack and comparing the
 * stored list of entry codes afterwards. The number-text tests come first and need no screen; they
 * fix which keystrokes and pastes a numeric field takes and how a rate is written. The remaining
 * tests share a fixture that opens the list with given entries, pushes an editor and records
 * feedback kinds. Taps and picks start transitions, so settle() has to run before the result is
 * read.
 */
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/preferences/ThemeManager.hpp"
#include "app/quick-actions/QAEditCurrencyRounding.hpp"
#include "app/quick-actions/QAEditCustomConversion.hpp"
#include "app/quick-actions/QAEditCustomFee.hpp"
#include "app/quick-actions/QAEditCustomRate.hpp"
#include "app/quick-actions/QANumberText.hpp"
#include "app/quick-actions/tests/support/ScreenFixture.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/PopoverPresentationController.hpp"

using quick_actions_testing::ScreenFixture;

namespace {

KTCurrency currency(const std::string& code) {
    return KTCurrencyManager::shared().getCurrencyObject(code);
}

// Builds an editor the way the list does, except that the mode and the code may be left out, so
// that tests can reach the cases where saving must refuse.
std::shared_ptr<QAEditCustomConversion> pairEditor(std::optional<CCMode> mode,
                                                   std::optional<std::string> code, const std::string& from,
                                                   const std::string& to) {
    auto e = std::make_shared<QAEditCustomConversion>();
    e->setCurrentMode(mode);
    e->setStringCodeToSave(std::move(code));
    e->setInputCurrencyObject(currency(from));
    e->setOutputCurrencyObject(currency(to));
    return e;
}

std::shared_ptr<QAEditCustomFee> feeEditor(std::optional<CFMode> mode, std::optional<std::string> code,
                                           const std::string& fee, const std::string& title) {
    auto e = std::make_shared<QAEditCustomFee>();
    e->setCurrentMode(mode);
    e->setStringCodeToSave(std::move(code));
    e->setExchangeFeeString(fee);
    e->setExchangeTitleString(title);
    return e;
}

// Whether typing `typed` into an empty field, one change at a time, keeps every step.
bool typeable(const std::string& typed, const std::string& separator) {
    std::string text;
    for (char c : typed) {
        // Each character is offered as an insertion at the end, replacing nothing. For "1.5." the
        // first three steps pass and the second point is refused, so the result is false.
        if (!QANumberText::accepts(text, {text.size(), 0}, std::string(1, c), separator)) return false;
        text += c;
    }
    return true;
}

// Typing is stricter than pasting because every intermediate text has to be acceptable. "1e3"
// passes as one paste, but typed it would have to go through "1e", which is refused. "1e999" fails
// because it is too large for a double.
TEST(QANumberText, TypedAndPastedNumbers) {
    // text, typed one character at a time (else pasted whole), accepted
    const std::vector<std::tuple<std::string, bool, bool>> cases{
        {"1", true, true},      {"1.", true, true},      {"1.5", true, true},   {"0.9", true, true},
        {"1e3", false, true},   {"1e", true, false},     {"1.5.", true, false}, {",", true, false},
        {".", true, false},     {"-", true, false},      {"nan", false, false}, {"inf", false, false},
        {"0x10", false, false}, {"1e999", false, false}, {" 1", false, false},  {"1,5", false, false},
    };
    for (const auto& [text, typed, accepted] : cases) {
        const bool got = typed ? typeable(text, ".") : QANumberText::accepts("", {0, 0}, text, ".");
        EXPECT_EQ(got, accepted) << text;
    }
    // The range is a start and a length: {0, 3} covers all of "1.5", and emptying the field must
    // stay possible although an empty text is no number.
    EXPECT_TRUE(QANumberText::accepts("1.5", {0, 3}, "", ".")) << "clearing the field";
    // Starting at 2 with length 5 would reach position 7 in a text of three characters; the answer
    // must be a refusal, not an out-of-range edit.
    EXPECT_FALSE(QANumberText::accepts("1.5", {2, 5}, "", ".")) << "a range outside the text";
}

TEST(QANumberText, TheLocalesDecimalCommaIsWrittenAsAPoint) {
    // With a comma locale both signs are taken as the decimal mark, but one number can hold just
    // one of them.
    EXPECT_TRUE(typeable("1,5", ","));
    EXPECT_TRUE(typeable("1.5", ","));
    EXPECT_FALSE(typeable("1,5,", ","));
    EXPECT_EQ(QANumberText::normalised("1,5", ","), "1.5");
    EXPECT_EQ(QANumberText::value("1,5", ","), 1.5);
}

// The text must read back as the same double, which is why 0.1 + 0.2 keeps all its digits. Whole
// numbers gain ".0", so 150 becomes "150.0", and very small values use an exponent.
TEST(QANumberText, RateTextIsTheShortestRoundTripWithAPointForIntegers) {
    const std::vector<std::pair<double, std::string>> cases{
        {1, "1.0"},   {0.92, "0.92"}, {1e-5, "1e-05"},
        {1.1, "1.1"}, {150, "150.0"}, {0.1 + 0.2, "0.30000000000000004"}};
    for (const auto& [rate, text] : cases)
        EXPECT_EQ(QANumberText::rateText(rate), text) << rate;
}

class EditorTest : public ScreenFixture {
  protected:
    // The alert or sheet on screen, presented by the editor or by the sheet that holds it.
    std::shared_ptr<ui::AlertController> presentedAlert() {
        // The top controller is asked first and the navigation controller second, since either may
        // be the presenter. Null means that neither shows an alert.
        for (const auto& by : {nav->topViewController(), std::shared_ptr<ui::ViewController>(nav)})
            if (auto alert = std::dynamic_pointer_cast<ui::AlertController>(by->presentedViewController()))
                return alert;
        return nullptr;
    }
    // The open alert's action titled `title`, run.
    void tapAlert(const std::string& title) {
        auto alert = presentedAlert();
        // A failed ASSERT leaves this helper but not the calling test, which goes on to its own
        // expectations.
        ASSERT_TRUE(alert);
        // Copied first, because running an action may close the alert while the loop is still
        // going. A title that matches nothing runs nothing, and only the caller's later checks
        // would show it.
        const auto actions = alert->actions();
        for (std::size_t i = 0; i < actions.size(); ++i)
            if (actions[i].title() == title) alert->performAction(i);
        settle();
    }
};

TEST_F(EditorTest, PairEditorAddsReplacesAndAppendsWhenTheEntryHasGone) {
    // cc_GBP_EUR is stored twice on purpose, so the edit below can show which of two equal entries
    // is changed.
    openList({"cam", "cc_GBP_EUR", "share", "cc_GBP_EUR"});

    auto add = pairEditor(CCMode::add, std::nullopt, "USD", "EUR");
    push(add);
    // In add mode Save shows from the start, because the proposed pair can be kept unchanged.
    EXPECT_FALSE(add->saveBtn()->isHidden());
    EXPECT_TRUE(add->topbarCloseBtn()->isHidden()) << "nothing to delete";
    add->saveButtonTapped();
    settle();
    EXPECT_EQ(stored().back(), "cc_USD_EUR");
    EXPECT_EQ(nav->topViewController(), list);

    // Edit: the first equal entry is replaced in place; the Update button waits for a change.
    auto edit = pairEditor(CCMode::edit, "cc_GBP_EUR", "GBP", "EUR");
    push(edit);
    EXPECT_TRUE(edit->saveBtn()->isHidden());
    EXPECT_FALSE(edit->topbarCloseBtn()->isHidden());
    // The tap on the output button decides which side the next pick fills; without it the chosen
    // code would have no defined target.
    edit->outputCurrencyBtnTapped();
    settle();
    // The code is given in lower case and must still be stored as JPY.
    edit->currencySelectedWithCode("jpy");
    settle();
    EXPECT_FALSE(edit->saveBtn()->isHidden());
    edit->saveButtonTapped();
    settle();
    // The entry at index 1 became cc_GBP_JPY in its old place, its twin at index 3 is untouched,
    // and cc_USD_EUR is the one added at the start of this test.
    EXPECT_EQ(stored(), (std::vector<std::string>{"cam", "cc_GBP_JPY", "share", "cc_GBP_EUR", "cc_USD_EUR"}));

    // The edited entry was removed meanwhile (another device): the new code is kept at the end.
    auto gone = pairEditor(CCMode::edit, "cc_CHF_EUR", "CHF", "EUR");
    push(gone);
    // cc_CHF_EUR was never in the list, so there is nothing to replace. Saving still succeeds, and
    // the entry goes to the end rather than being lost.
    EXPECT_TRUE(gone->save());
    EXPECT_EQ(stored().back(), "cc_CHF_EUR");

    // Without a mode, or in edit mode without a code, nothing is written.
    const auto before = stored();
    // The first editor lacks a mode, the second a code. Save and delete must both leave the list
    // exactly as it was.
    for (auto none : {pairEditor(std::nullopt, "cc_GBP_JPY", "GBP", "JPY"),
                      pairEditor(CCMode::edit, std::nullopt, "A", "B")}) {
        push(none);
        EXPECT_FALSE(none->save());
        none->deleteAction();
        EXPECT_EQ(stored(), before);
        // The test closes the editor itself, so the next one starts from the same stack.
        nav->popViewController(false);
        settle();
    }
}

// The duplicate entry shows that deletion, like replacement, acts on the first equal code and
// leaves the second.
TEST_F(EditorTest, DeleteAsksFirstThenRemovesTheFirstEqualEntry) {
    openList({"cc_GBP_EUR", "share", "cc_GBP_EUR"});
    auto edit = pairEditor(CCMode::edit, "cc_GBP_EUR", "GBP", "EUR");
    push(edit);
    edit->trashBtnTapped();
    settle();
    // Opening the confirmation gives kind 10 before anything is deleted.
    EXPECT_EQ(feedback.kinds(), (std::vector<int>{10}));
    tapAlert("Cancel");
    EXPECT_EQ(stored().size(), 3u);
    EXPECT_EQ(nav->topViewController(), edit);

    edit->trashBtnTapped();
    settle();
    tapAlert("Remove");
    // The first of the two equal entries is gone, so the list now begins with share.
    EXPECT_EQ(stored(), (std::vector<std::string>{"share", "cc_GBP_EUR"}));
    EXPECT_EQ(nav->topViewController(), list);
    // One 10 for each tap on the trash button and a 5 for the removal; cancelling added nothing.
    EXPECT_EQ(feedback.kinds(), (std::vector<int>{10, 10, 5}));
}

TEST_F(EditorTest, FeeEditorComposesItsCodeAndRefusesWhatNoReaderCouldOpen) {
    openList({"tf_1.5_ATM fee", "share"});
    auto fee = feeEditor(CFMode::edit, "tf_1.5_ATM fee", "1.5", "ATM fee");
    push(fee);
    EXPECT_EQ(fee->titleTextField()->text(), "ATM fee");
    EXPECT_EQ(fee->exchangeFeeTextField()->placeholder(), "") << "no placeholder when editing";
    EXPECT_TRUE(fee->saveBtn()->isHidden());
    // Starting to edit is enough to reveal the Save button, even before the text changes.
    fee->textFieldShouldBeginEditing(*fee->exchangeFeeTextField());
    EXPECT_FALSE(fee->saveBtn()->isHidden());

    // Typed text stays through a refresh (a theme change, the screen shown again).
    fee->exchangeFeeTextField()->setText("1.75");
    // A refresh must not write the editor's initial fee back into the field, or a theme change
    // would wipe out what the user has typed.
    fee->updateDefaultUI();
    EXPECT_EQ(fee->exchangeFeeTextField()->text(), "1.75");

    // (fee, title) -> code, none when Save stays disabled
    const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> cases{
        {"1.75", "ATM fee", "tf_1.75_ATM fee"},
        {"0", "Free", std::nullopt},
        {"0.5", "Free", "tf_0.5_Free"},
        {"2", "", "tf_2_"},
        {"", "Card", std::nullopt},
        {"-1", "Card", std::nullopt},
        {"2", "Bank_fee", std::nullopt},
    };
    // A fee must be above zero: "0" and "-1" give no code while "0.5" does. The title may be
    // empty, giving "tf_2_". An underscore in it is refused because underscores separate the parts
    // of a code, and "tf_2_Bank_fee" would have one part too many.
    for (const auto& [feeText, title, code] : cases) {
        fee->exchangeFeeTextField()->setText(feeText);
        fee->titleTextField()->setText(title);
        // Called by hand after the texts are set, so the check doesn't depend on the fields' own
        // change events.
        fee->updateSaveEnabled();
        EXPECT_EQ(fee->composedCode(), code) << feeText << "|" << title;
        EXPECT_EQ(fee->saveBtn()->isEnabled(), code.has_value()) << feeText << "|" << title;
    }
    // The underscore is already stopped while typing in the title, so a user doesn't normally
    // reach the refusal in composedCode.
    EXPECT_FALSE(fee->feeTextAccepted(*fee->titleTextField(), {0, 0}, "_"));
    EXPECT_TRUE(fee->feeTextAccepted(*fee->titleTextField(), {0, 0}, "%&"));

    // The last case left a title that composes no code, so valid texts go back in before saving.
    fee->exchangeFeeTextField()->setText("1.75");
    fee->titleTextField()->setText("ATM fee");
    ASSERT_TRUE(fee->save());
    EXPECT_EQ(stored(), (std::vector<std::string>{"tf_1.75_ATM fee", "share"}));
}

TEST_F(EditorTest, FeeTypedWithADecimalCommaIsStoredWithAPoint) {
    // The locale changes before the list opens and the editor is created, so both work with a
    // decimal comma from the start.
    locale.reset();
    locale.emplace("de_DE");
    openList({"share"});
    auto fee = feeEditor(CFMode::add, std::nullopt, "", "");
    push(fee);
    EXPECT_EQ(fee->titleTextField()->placeholder(), "e.g. ATM Fee");
    auto field = fee->exchangeFeeTextField();
    for (char c : std::string("1,5")) {
        // feeTextAccepted gives just the verdict, so the loop adds each accepted character itself:
        // "1", then "1,", then "1,5".
        ASSERT_TRUE(fee->feeTextAccepted(*field, {field->text().size(), 0}, std::string(1, c)));
        field->setText(field->text() + c);
    }
    fee->titleTextField()->setText("Karte");
    ASSERT_TRUE(fee->save());
    // The comma typed in the field is stored as a point, which keeps the entry readable under
    // another locale.
    EXPECT_EQ(stored().back(), "tf_1.5_Karte");
}

TEST_F(EditorTest, DoneAndReturnCloseTheKeyboardWhichPlaysTheTapFeedback) {
    openList({"share"});
    auto fee = feeEditor(CFMode::add, std::nullopt, "", "");
    push(fee);
    auto field = fee->exchangeFeeTextField();
    EXPECT_EQ(field->inputAccessoryView(), fee->kbToolbar());
    EXPECT_EQ(field->keyboardType(), ui::KeyboardType::decimalPad);
    ASSERT_TRUE(field->becomeFirstResponder());
    // The entry is already there once the field has taken the focus, before anything closes the
    // keyboard.
    EXPECT_EQ(feedback.kinds(), (std::vector<int>{0}));
    fee->kbToolbar()->kbDismissBtn()->sendActions(ui::touchUpInside);
    EXPECT_FALSE(field->isFirstResponder());

    auto title = fee->titleTextField();
    ASSERT_TRUE(title->becomeFirstResponder());
    EXPECT_TRUE(fee->textFieldShouldReturn(*title));
    EXPECT_FALSE(title->isFirstResponder());
    // Two focus changes and two closings leave two entries in total.
    EXPECT_EQ(feedback.kinds(), (std::vector<int>{0, 0}));
}

// The stored code holds "1" while the field shows "1.0", so the text on screen comes from the
// number and not from the code.
TEST_F(EditorTest, RateEditorShowsTheRateOnceAndNeedsARateAboveZero) {
    openList({"cr_USD_EUR_1", "share"});
    auto rate = std::make_shared<QAEditCustomRate>();
    rate->setCurrentMode(CRMode::edit);
    rate->setStringCodeToSave("cr_USD_EUR_1");
    rate->setInputCurrencyObject(currency("USD"));
    rate->setOutputCurrencyObject(currency("EUR"));
    rate->setExchangeRate(1);
    push(rate);
    auto field = rate->exchangeTextField();
    EXPECT_EQ(field->text(), "1.0");
    EXPECT_TRUE(rate->saveBtn()->isHidden());

    // A currency pick refreshes the screen; the typed rate stays.
    field->setText("0.95");
    // Selects the input side, so the GBP picked next replaces USD and EUR stays.
    rate->inputCurrencyBtnTapped();
    settle();
    rate->currencySelectedWithCode("GBP");
    settle();
    // The typed rate has to survive the refresh that follows a pick; writing the initial rate
    // again would bring back "1.0".
    EXPECT_EQ(field->text(), "0.95");
    EXPECT_FALSE(rate->saveBtn()->isHidden());

    // An empty, zero or negative rate gives no code, and Save must be disabled along with it.
    for (const std::string bad : {"", "0", "-2"}) {
        field->setText(bad);
        rate->updateSaveEnabled();
        EXPECT_FALSE(rate->composedCode()) << bad;
        EXPECT_FALSE(rate->saveBtn()->isEnabled()) << bad;
    }
    field->setText("0.95");
    ASSERT_TRUE(rate->save());
    // The old code still identifies the entry to replace, although both its currency and its rate
    // have changed.
    EXPECT_EQ(stored(), (std::vector<std::string>{"cr_GBP_EUR_0.95", "share"}));
}

// There is no Save step here: a choice goes into the settings immediately, and the button title
// has to follow.
TEST_F(EditorTest, RoundingEditorStoresAtOnce) {
    openList({"currency_rounding"});
    auto rounding = std::make_shared<QAEditCurrencyRounding>();
    push(rounding);
    EXPECT_EQ(rounding->decimalOptionBtn()->currentTitle(), "Auto");
    EXPECT_FALSE(rounding->topbarOtherBtn()->isHidden()) << "back chevron when pushed";
    EXPECT_TRUE(rounding->topbarCloseBtn()->isHidden());

    int themeWrites = 0;
    // Registered before the option is tapped, so it counts every write to this property that the
    // choice causes.
    auto token = settings->observe(UserDefaultsManager::Property::themeModeSelected, [&] { ++themeWrites; });
    rounding->roundingOptionBtnTapped();
    settle();
    auto sheet = presentedAlert();
    ASSERT_TRUE(sheet);
    const auto actions = sheet->actions();
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i].title() == "2") sheet->performAction(i);
    settle();
    EXPECT_EQ(UserDefaultsManager::currencyDecimalMode(), KTCurrencyDecimal::two);
    EXPECT_EQ(rounding->decimalOptionBtn()->currentTitle(), "2");
    // Picking a decimal mode is expected to write themeModeSelected once as well; a second write
    // would fail here.
    EXPECT_EQ(themeWrites, 1);
    EXPECT_EQ(feedback.kinds(), (std::vector<int>{10, 16}));

    // Smart rounding flips the stored value, whatever the switch shows.
    const bool smart = settings->isCurrencySmartRoundingEnabled();
    rounding->smartRoundingSwitch()->setOn(!smart);
    rounding->smartRoundingValueChanged();
    EXPECT_EQ(settings->isCurrencySmartRoundingEnabled(), !smart);
    EXPECT_EQ(rounding->smartRoundingSwitch()->isOn(), !smart);
}

TEST_F(EditorTest, TheRoundingSheetTakesTheTintAndOnAPadPointsAtItsButton) {
    // The pad size is set up before the editor is pushed, since the sheet appears as a popover
    // there.
    show({0, 0, 1024, 1366}, "iPad Pro (12.9-inch)");
    auto rounding = std::make_shared<QAEditCurrencyRounding>();
    push(rounding);
    // The tap goes through the window by identifier, so the button has to be reachable on screen,
    // unlike a direct call to its handler.
    ASSERT_TRUE(window->tapAccessibilityIdentifier("decimalOptionBtn"));
    settle();
    auto sheet = presentedAlert();
    ASSERT_TRUE(sheet);
    for (const auto& action : sheet->actions())
        EXPECT_EQ(action.titleTextColor(), ThemeManager::tintColor()) << action.title();
    auto popover = sheet->popoverPresentationController();
    ASSERT_TRUE(popover && popover->arrowView());
    const auto& option = *rounding->decimalOptionBtn();
    // Both rectangles are converted to the same outer coordinates; in their own views' coordinates
    // they couldn't be compared.
    const ui::Rect button = option.convertRectTo(option.bounds(), nullptr);
    const ui::Rect arrow = popover->arrowView()->convertRectTo(popover->arrowView()->bounds(), nullptr);
    EXPECT_GE(arrow.midX(), button.minX());
    EXPECT_LE(arrow.midX(), button.maxX());
    // The popover may open on either side: the arrow's top lies near the button's bottom edge or
    // its bottom near the button's top edge, within 8 units.
    EXPECT_TRUE(std::abs(arrow.minY() - button.maxY()) < 8 || std::abs(arrow.maxY() - button.minY()) < 8);
    // A pick from the popover is stored like one from the sheet.
    const auto actions = sheet->actions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i].title() == "3") {
            // The identifier is built from the action's index, so the tap lands on the row titled
            // "3" inside the popover and doesn't run the action directly.
            ASSERT_TRUE(window->tapAccessibilityIdentifier("alertAction" + std::to_string(i)));
        }
    }
    settle();
    EXPECT_EQ(UserDefaultsManager::currencyDecimalMode(), KTCurrencyDecimal::three);
}

} // namespace
