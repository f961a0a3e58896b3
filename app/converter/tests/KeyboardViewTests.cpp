/*
 * Drives a real keypad view inside a window and observes it from outside. The fixture supplies a
 * temporary home, virtual time, a pinned locale, fresh settings and recorders for feedback and
 * delegate messages. A test usually stores its settings first, calls `show()` to build and lay out
 * the keypad, then taps, holds or calls handlers and compares the log. Settings that affect the
 * layout or the popups are applied again by `arrangeKeys()`. Holding gestures move only when the
 * test advances the time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/converter/KTKeyboardView.hpp"
#include "app/converter/KeypadArrangement.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/quick-actions/tests/support/FeedbackRecorder.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

using quick_actions_testing::FeedbackRecorder;
using Op = KTKeyboardViewDelegate::Op;

namespace {

// Every message as text: "name" or "name value".
class KeypadRecorder final : public KTKeyboardViewDelegate {
  public:
    // The keypad asks this before sending, so `ignored` lets a test withdraw messages while it
    // runs, although the class still implements them.
    bool respondsTo(Op op) const override {
        return answeredBy<KeypadRecorder>().contains(op) && !ignored.contains(op);
    }
    void kbBookmark() override { log.push_back("kbBookmark"); }
    void kbAllClear() override { log.push_back("kbAllClear"); }
    void kbBackspaceTapped() override { log.push_back("kbBackspaceTapped"); }
    void kbNumberBtnTappedWithValueString(const std::string& v) override { log.push_back("number " + v); }
    void kbDecimalBtnTappedWithValueString(const std::string& v) override { log.push_back("decimal " + v); }
    void kbOperatorTappedWithValueString(const std::string& v) override { log.push_back("operator " + v); }
    void kbPercentageTappedWithValueString(const std::string& v) override { log.push_back("percent " + v); }
    void kbPlusMinusTappedWithValueString(const std::string& v) override { log.push_back("plusminus " + v); }
    void kbOpenBracketTappedWithValueString(const std::string& v) override { log.push_back("open " + v); }
    void kbCloseBracketTappedWithValueString(const std::string& v) override { log.push_back("close " + v); }
    void kbSettingsBtnTappedWithSender(const Sender&) override { log.push_back("settings"); }
    void kbQuickActionBtnTappedWithSender(const Sender&) override { log.push_back("quickActions"); }
    void kbAddTransactionfee() override { log.push_back("addFee"); }
    void kbSubTransactionfee() override { log.push_back("subFee"); }
    // The rate is logged through `std::to_string`, which prints six decimals: 0.9 appears as
    // "0.900000". `at()` throws if fewer than two codes arrive.
    void kbCustomRateWithCurrencyArray(const std::vector<std::string>& codes, double rate) override {
        log.push_back("customRate " + codes.at(0) + " " + codes.at(1) + " " + std::to_string(rate));
    }
    void kbSwapBtnTapped() override { log.push_back("kbSwapBtnTapped"); }
    void kbShowCamera() override { log.push_back("camera"); }

    // Empty by default, which leaves all the implemented messages switched on.
    foundation::OpSet<Op> ignored;
    std::vector<std::string> log;
};

class KeyboardViewTest : public ::testing::Test {
  protected:
    // Members are built in the order written and destroyed in reverse, so the home, the time and
    // the locale are in place before `makeFresh()` creates the settings, and outlive them.
    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    // Optional so that a test can swap the locale with `emplace`, which ends the old pin before
    // the new one starts.
    std::optional<varnel_testing::PinnedLocale> locale{std::in_place, "en_US"};
    std::shared_ptr<UserDefaultsManager> settings = UserDefaultsManager::makeFresh();
    // Must stay below `settings`, from which it is initialised.
    foundation::Shared<UserDefaultsManager>::Override scopedSettings{settings};
    FeedbackRecorder feedback;
    std::shared_ptr<KeypadRecorder> recorder = std::make_shared<KeypadRecorder>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<KTKeyboardView> keypad;

    // A keypad filling the lower part of a window of the current device.
    void show() {
        // Builds a new window and keypad on each call, so it can be repeated after a change of
        // device or theme. Views taken from an earlier keypad do not belong to the new one.
        window = std::make_shared<ui::Window>();
        const ui::Size size = window->bounds().size;
        // The keypad starts at 42 % of the height and ends above the bottom safe area. In a window
        // 1000 high with an inset of 20 it starts at 420 and is 560 high.
        const double top = size.height * 0.42;
        keypad = KTKeyboardView::make(
            {0, top, size.width, size.height - top - window->windowSafeAreaInsets().bottom});
        keypad->setDelegate(recorder);
        window->addSubview(keypad);
        // Without this layout pass the keys would have no frames yet, and `centre()` would give
        // useless points.
        window->layoutIfNeeded();
    }

    // Reads the order back from the stack views by comparing each arranged view with the key of
    // every known id. Stack views are numbered from 1, the result from 0. A view that matches no
    // id is left out, so a foreign view shows up as a shorter row.
    std::vector<std::vector<std::string>> rowIds() const {
        std::vector<std::vector<std::string>> rows;
        for (int r = 1; r <= 6; ++r) {
            rows.emplace_back();
            for (const auto& view : keypad->keypadStackView(r)->arrangedSubviews())
                for (const auto& id : KeypadArrangement::keyIds())
                    if (keypad->keyWithId(id) == view) rows.back().push_back(id);
        }
        return rows;
    }

    ui::Point centre(const std::shared_ptr<ui::View>& view) const {
        // Touches are sent in window coordinates, so the view's own bounds are converted before
        // the middle is taken.
        const ui::Rect r = view->convertRectTo(view->bounds(), window.get());
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }

    std::vector<std::shared_ptr<KTQuickActionView>> items(const std::shared_ptr<KTQuickActionButton>& key) {
        return key->items();
    }

    // An item without a hint becomes "-" instead of being skipped, which keeps the positions equal
    // to those in `items()`.
    std::vector<std::string> hints(const std::shared_ptr<KTQuickActionButton>& key) {
        std::vector<std::string> result;
        for (const auto& item : key->items())
            result.push_back(item->hintString().value_or("-"));
        return result;
    }
};

TEST_F(KeyboardViewTest, TheStoredOrderPlacesTheKeysAndTheirPopupDirections) {
    show();
    const auto rows = KeypadArrangement::defaultRows();
    EXPECT_EQ(rowIds(), std::vector<std::vector<std::string>>(rows.begin(), rows.end()));
    // In the default order neither popup opens at the bottom of its key.
    for (const auto& key : {keypad->a_settingsBtn(), keypad->a_equaltoBtn()})
        EXPECT_FALSE(key->showPopupAtBottom());
    EXPECT_EQ(keypad->rowSizeConstraints().size(), 3u);

    // The settings key to the top left, more than 23 ids, an unknown and a repeated id.
    std::vector<std::string> order = defaultBasicKeypadOrder();
    // The last row holds 4 of the 23 keys, so index 19 is its first place. The swap exchanges the
    // top left key with the bottom left one.
    std::swap(order[0], order[19]);
    order[4] = "bogus";
    order[5] = "a_setting";
    order.push_back("7");
    settings->setStoredBasicKeypadOrder(order);
    // The new order is laid out by this call on the existing keypad, with no new window.
    keypad->arrangeKeys();
    const auto moved = rowIds();
    EXPECT_EQ(moved[0], (std::vector<std::string>{"a_setting", "swap", "bckspace"}));
    // Indices 3 to 6 make up this row. Places 4 and 5 held the unknown and the repeated id, yet
    // the row reads 7, 8, 9, ÷: unusable entries are filled with keys the list no longer names.
    EXPECT_EQ(moved[1], (std::vector<std::string>{"7", "8", "9", "÷"}));
    EXPECT_EQ(moved[5], (std::vector<std::string>{"ac", "a_more", "a_history", "a_eqlto"}));
    // In the top row there is no room above, so the direction follows the key's new place; the
    // equal key has not moved and keeps its own.
    EXPECT_TRUE(keypad->a_settingsBtn()->showPopupAtBottom());
    EXPECT_FALSE(keypad->a_equaltoBtn()->showPopupAtBottom());
    // The ties are replaced, not added to.
    EXPECT_EQ(keypad->rowSizeConstraints().size(), 2u);
    std::size_t keys = 0;
    for (const auto& row : moved)
        keys += row.size();
    // No key is lost or placed twice, whatever the stored list contained.
    EXPECT_EQ(keys, 23u);
}

TEST_F(KeyboardViewTest, KeysSendTheirValuesAndTheDecimalKeyAlwaysSendsAPoint) {
    // Changed before `show()`, so that the keypad is built under the new locale.
    locale.emplace("de_DE");
    show();
    EXPECT_EQ(keypad->decimalBtn()->title(ui::stateNormal), ",");
    for (const auto& key :
         {keypad->numberBtn(7), keypad->decimalBtn(), keypad->divideBtn(), keypad->percentBtn()})
        window->tap(centre(key));
    // The decimal key reads "," but sends ".", so the receiver never has to know the locale.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"number 7", "decimal .", "operator ÷", "percent %"}));

    // Messages the delegate does not answer are not sent.
    recorder->log.clear();
    recorder->ignored = foundation::OpSet<Op>{}
                            .with(Op::kbPlusMinusTappedWithValueString, true)
                            .with(Op::kbOpenBracketTappedWithValueString, true)
                            .with(Op::kbCloseBracketTappedWithValueString, true);
    // The handlers are called directly, with a number key only as the sender. The sender does not
    // supply the value: with the message answered again, the log below shows the plus-minus sign
    // and not "1".
    keypad->plusMinusBtnTapped(*keypad->numberBtn(1));
    keypad->leftBracketBtnTapped(*keypad->numberBtn(1));
    keypad->rightBracketBtnTapped(*keypad->numberBtn(1));
    EXPECT_TRUE(recorder->log.empty());
    recorder->ignored = {};
    keypad->plusMinusBtnTapped(*keypad->numberBtn(1));
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"plusminus ₋"}));

    // Without a delegate every key is silent.
    keypad->setDelegate({});
    // Nothing is compared here; the test passes if the tap returns normally with no one to send
    // to.
    window->tap(centre(keypad->numberBtn(3)));
}

TEST_F(KeyboardViewTest, HoldingBackspaceClearsAllOnceAndTheSwapKeySendsAtOnce) {
    show();
    const ui::Point back = centre(keypad->backSpaceBtn());
    window->sendTouch(ui::TouchPhase::began, back);
    // Virtual seconds, so the hold costs no real waiting. The log must show one delete followed by
    // one clear: holding on does not repeat the clear, and lifting the finger adds no second
    // delete.
    time.advance(1.5);
    window->sendTouch(ui::TouchPhase::ended, back);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"kbBackspaceTapped", "kbAllClear"}));

    recorder->log.clear();
    window->tap(centre(keypad->swapButton()));
    // Checked without advancing the time, so the message cannot be waiting for the rotation, which
    // is still attached to the layer in the next check.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"kbSwapBtnTapped"}));
    EXPECT_NE(keypad->swapButton()->layer().animation("rotation"), nullptr);
}

TEST_F(KeyboardViewTest, TheCustomActionsPopupFollowsTheStoredCodes) {
    // Only the first four codes count. "bogus" takes one of those places without giving an item,
    // so three items remain, and "share" and "cam" fall beyond the limit.
    settings->setStoredQuickActionOrder(
        {"tf_2.5_Bank", "bogus", "cr_usd_eur_0.9", "tf_3_Bank", "share", "cam"});
    settings->appGroupDefaults().setBool(true, SettingsKey::showTaxValue);
    show();
    // "More", then three items: the unknown code uses up its position.
    EXPECT_EQ(hints(keypad->a_quickActionBtn()),
              (std::vector<std::string>{"More", "Remove Bank 2.5%", "1 USD = 0.9 EUR", "Include Bank 3%"}));
    // Index 0 is "More", so the stored actions start at 1. Only the custom rate item among those
    // checked switches its own haptic off.
    const auto all = items(keypad->a_quickActionBtn());
    EXPECT_FALSE(all[0]->disableHaptic());
    EXPECT_FALSE(all[1]->disableHaptic());
    EXPECT_TRUE(all[2]->disableHaptic());
    EXPECT_EQ(all[2]->accessibilityIdentifier(), "CustomRateButton");
    EXPECT_EQ(all[3]->accessibilityIdentifier(), "TaxButton");

    // Items keep the action they were built with. After this one stores 3 as the fee, `all[1]`
    // still sends "subFee", since the popup has not been rebuilt.
    all[3]->run();
    EXPECT_EQ(settings->appGroupDefaults().doubleForKey(SettingsKey::taxValue), 3);
    all[2]->run();
    all[1]->run();
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"addFee", "customRate USD EUR 0.900000", "subFee"}));
    // Rebuilt after the fee changed: the 3 % fee is now the one applied.
    keypad->arrangeKeys();
    // Same position, new wording: "Include" turned into "Remove" because the stored fee now equals
    // this item's rate.
    EXPECT_EQ(hints(keypad->a_quickActionBtn())[3], "Remove Bank 3%");
}

TEST_F(KeyboardViewTest, HoldingAFunctionKeyOpensItsPopupAndReleasingRunsTheItem) {
    show();
    const auto key = keypad->a_quickActionBtn();
    window->sendTouch(ui::TouchPhase::began, centre(key));
    // Half a virtual second is enough for the hold to open the popup, and the keys behind it fade
    // to an alpha of 0.1.
    time.advance(0.5);
    EXPECT_FALSE(key->isPopupHidden());
    EXPECT_DOUBLE_EQ(keypad->contentStackView()->alpha(), 0.1);
    const auto all = items(key);
    // Upwards from the bottom row: "More" is the topmost item.
    window->sendTouch(ui::TouchPhase::moved, centre(all.front()));
    window->sendTouch(ui::TouchPhase::ended, centre(all.front()));
    // Only the item's message is logged: releasing on an item does not also count as a tap on the
    // key.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"quickActions"}));
    // These recorders have run since the test began, so the numbers cover the whole gesture; an
    // extra sound or selection at any step would fail.
    EXPECT_EQ(feedback.kinds(), (std::vector<int>{15}));
    EXPECT_EQ(feedback.selections(), 1);
    EXPECT_EQ(feedback.sounds(), (std::vector<std::uint32_t>{1520}));
    EXPECT_DOUBLE_EQ(keypad->contentStackView()->alpha(), 1);

    // Resigning active closes an open popup and runs nothing.
    recorder->log.clear();
    window->sendTouch(ui::TouchPhase::began, centre(key));
    time.advance(0.5);
    // `all` can be reused because the keys were not rearranged in between. The finger rests on an
    // item when the popup is closed, the case in which the release could still run it.
    window->sendTouch(ui::TouchPhase::moved, centre(all.front()));
    keypad->hidePopups();
    EXPECT_TRUE(key->isPopupHidden());
    window->sendTouch(ui::TouchPhase::ended, centre(all.front()));
    EXPECT_TRUE(recorder->log.empty());
}

TEST_F(KeyboardViewTest, SwitchesWriteTheirSettingsAndPlayTheirKinds) {
    // Stored before `show()`, because the rounding switch exists only as an item of a popup; the
    // ASSERT below guards the later use of it.
    settings->setStoredQuickActionOrder({"currency_rounding"});
    show();
    ASSERT_TRUE(keypad->roundToggleAction());
    // The starting values are read rather than assumed, and the checks below expect their
    // opposites.
    const bool rounding = UserDefaultsManager::isCurrencyRoundingEnabled();
    const bool haptic = UserDefaultsManager::isHapticEnabled();
    settings->setThemeModeSelected(1);
    int themePokes = 0;
    // Registered after the mode is set to 1, so that change is not counted. The token is kept in a
    // variable to hold the observation through the toggles.
    auto token = settings->observe(UserDefaultsManager::Property::themeModeSelected, [&] { ++themePokes; });

    keypad->toggleTheme();
    EXPECT_EQ(settings->themeModeSelected(), 0);
    // Choosing a theme by hand leaves following the system switched off, which would otherwise
    // compete with the choice.
    EXPECT_FALSE(settings->standardDefaults().boolForKey(SettingsKey::followSystemDarkModeEnabled));
    keypad->toggleHaptic();
    EXPECT_EQ(UserDefaultsManager::isHapticEnabled(), !haptic);
    keypad->toggleSound();
    EXPECT_TRUE(settings->appGroupDefaults().boolForKey(SettingsKey::feedbackEnabled));
    EXPECT_EQ(keypad->soundToggleAction()->image(ui::stateNormal)->size(),
              keypad->soundDisableImage()->size());
    keypad->toggleCurrencyRounding();
    EXPECT_EQ(UserDefaultsManager::isCurrencyRoundingEnabled(), !rounding);
    EXPECT_EQ(settings->themeModeSelected(), 0);
    // Two notifications although the mode changed once, from 1 to 0, and was still 0 after the
    // other toggles. An observer must therefore accept being called without a new value.
    EXPECT_EQ(themePokes, 2);
    // Listed in the order of the calls above, so moving a toggle means moving its entry.
    EXPECT_EQ(feedback.kinds(), (std::vector<int>{11, 15, 15, 0}));
}

TEST_F(KeyboardViewTest, TheEqualAndViewPopupsAndTheAccessibilityNames) {
    show();
    const auto equal = hints(keypad->a_equaltoBtn());
    // Ends the test early if the count is off, since items 0 and 1 are read next.
    ASSERT_EQ(equal.size(), 3u);
    EXPECT_EQ(equal[0], "More");
    EXPECT_EQ(items(keypad->a_equaltoBtn())[1]->accessibilityIdentifier(), "BookmarkWithTitleButton");
    EXPECT_EQ(hints(keypad->a_functionBtn()).front(), "More");
    EXPECT_LE(hints(keypad->a_functionBtn()).size(), 5u);
    EXPECT_EQ(keypad->a_settingsBtn()->accessibilityIdentifier(), "SettingsButton");
    EXPECT_EQ(keypad->decimalBtn()->accessibilityIdentifier(), "DecimalButton");
    EXPECT_EQ(hints(keypad->a_settingsBtn()).size(), 4u);
    EXPECT_TRUE(keypad->a_equaltoBtn()->image(ui::stateNormal));
    // The equal key must have an image in either bookmark mode, so it is checked before and after
    // the switch.
    keypad->setBookmarkMode(false);
    EXPECT_TRUE(keypad->a_equaltoBtn()->image(ui::stateNormal));
}

// The keypad at the small phone and the large pad, dark and light (VARNEL_RENDER_DIR keeps them).
TEST_F(KeyboardViewTest, RendersAtThePhoneAndPadProfiles) {
    // The current device is shared beyond this test and is put back at the end. The loops use
    // EXPECT only, because a failing ASSERT would return before that.
    const device::DeviceProfile before = device::current();
    // Null when the variable is unset; the images are then rendered and checked but not written.
    const char* dir = std::getenv("VARNEL_RENDER_DIR");
    for (const char* name : {"iPhone SE (1st generation)", "iPad Pro (12.9-inch)"}) {
        device::setCurrent(*device::profileMatching(name));
        for (int mode : {0, 1}) {
            settings->setThemeModeSelected(mode);
            // Called after both the device and the theme are set, since the new window takes its
            // size from the current device.
            show();
            window->setBackgroundColor(ThemeManager::backgroundColor());
            const graphics::Image image = ui::Renderer::render(*window);
            EXPECT_GT(image.width(), 0);
            // Every key is laid out inside the keypad.
            for (const auto& id : KeypadArrangement::keyIds()) {
                const ui::Rect frame = keypad->keyWithId(id)->frame();
                // The id is added to the message because the same two checks run for every key.
                EXPECT_GT(frame.size.width, 20) << id;
                EXPECT_GT(frame.size.height, 20) << id;
            }
            // With the custom-actions popup open and its second item under the finger.
            const auto key = keypad->a_quickActionBtn();
            window->sendTouch(ui::TouchPhase::began, centre(key));
            time.advance(0.5);
            window->sendTouch(ui::TouchPhase::moved, centre(key->items().at(1)));
            // Gives changes that start with the move time to finish before the picture is taken.
            time.advance(0.5);
            const graphics::Image open = ui::Renderer::render(*window);
            // Closing the popup before the finger lifts keeps the release from running an item, so
            // each round leaves the settings and the next round alone.
            keypad->hidePopups();
            window->sendTouch(ui::TouchPhase::ended, centre(key));
            if (dir) {
                // The name is put together from device and mode, for example "popup-pad-light.png"
                // for the pad in mode 1. Two devices, two modes and two pictures give eight files,
                // none overwriting another.
                const std::string popup =
                    std::string(std::string_view(name).starts_with("iPad") ? "popup-pad" : "popup-se") +
                    (mode == 1 ? "-light.png" : "-dark.png");
                EXPECT_TRUE(open.writePNG(std::filesystem::path(dir) / popup));
                const std::string file =
                    std::string(std::string_view(name).starts_with("iPad") ? "keypad-pad" : "keypad-se") +
                    (mode == 1 ? "-light.png" : "-dark.png");
                EXPECT_TRUE(image.writePNG(std::filesystem::path(dir) / file));
            }
        }
    }
    device::setCurrent(before);
}

} // namespace
