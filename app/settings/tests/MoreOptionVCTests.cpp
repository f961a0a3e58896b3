/*
 * Calls the options screen's value-changed handlers and keyboard callbacks directly and checks
 * what they leave in the store, on the controls, in the presented alert and in the recorded
 * feedback. MoreOptionTest opens the screen; the switch table, the fee tests, the lock test and
 * the cloud table build on it. Lock and cloud changes are decided by a backend, so those tests
 * swap in a fake, wait for it to go idle and then drain before they look at the outcome. The
 * TransactionFee checks need no screen.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/preferences/TransactionFee.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/settings/MoreOptionVC.hpp"
#include "app/settings/tests/support/SettingsTestSupport.hpp"
#include "platform/auth/AuthBackend.hpp"
#include "platform/auth/FakeAuthBackend.hpp"
#include "platform/cloud/CloudAccount.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"

using settings_testing::SettingsTest;

namespace {

class MoreOptionTest : public SettingsTest {
  protected:
    std::shared_ptr<MoreOptionVC> vc = std::make_shared<MoreOptionVC>();
    std::shared_ptr<ui::NavigationController> nav;
    int themePokes = 0;
    // Declared after themePokes, so the counter is set up before the callback can touch it and
    // outlives the token on destruction.
    foundation::ObservationToken pokes =
        settings->observe(UserDefaultsManager::Property::themeModeSelected, [this] { ++themePokes; });

    void SetUp() override { nav = open(vc); }
    // Null when nothing is presented and also when the presented controller is of another type, so
    // tests assert on it before they read its message.
    std::shared_ptr<ui::AlertController> alert() {
        return std::dynamic_pointer_cast<ui::AlertController>(nav->presentedViewController());
    }
};

// One switch: what it shows, how its handler flips the stored value, where its feedback plays
// (before or after the write) and whether it asks every screen to refresh.
struct SwitchCase {
    const char* name;
    std::function<std::shared_ptr<ui::Switch>(MoreOptionVC&)> toggle;
    void (MoreOptionVC::*handler)();
    // Called afresh at each check, so one case can report the value before, during and after the
    // handler.
    std::function<bool()> stored;
    bool shownIsStored; // false: the switch shows the opposite
    bool feedbackBeforeWrite;
    bool pokesTheme;
};

class MoreOptionSwitches : public MoreOptionTest, public ::testing::WithParamInterface<SwitchCase> {};

} // namespace

// The handler is first run without moving the switch, so the flip has to come from the stored
// value and not from the control.
TEST_P(MoreOptionSwitches, ShowStoredValueFlipItAndPlayFeedbackInPlace) {
    const auto& c = GetParam();
    // Every expectation is relative to this starting value, so the table does not depend on the
    // defaults of the settings.
    const bool before = c.stored();
    EXPECT_EQ(c.toggle(*vc)->isOn(), c.shownIsStored ? before : !before);
    // The feedback records the stored value at the moment it plays.
    std::optional<bool> atFeedback;
    feedback->onPlay = [&](int) { atFeedback = c.stored(); };
    // Counts only what the handler causes, not notifications from opening the screen.
    themePokes = 0;
    ((*vc).*c.handler)();
    EXPECT_EQ(c.stored(), !before);
    // Stops here if no feedback played, because the next check dereferences the optional.
    ASSERT_TRUE(atFeedback);
    // For example, with a stored false, "cursor" must play while the store still says false, and
    // "haptic" once it says true.
    EXPECT_EQ(*atFeedback, c.feedbackBeforeWrite ? before : !before);
    EXPECT_EQ(feedback->kinds.back(), 16);
    // Only whether a poke came matters; the number of notifications is left open.
    EXPECT_EQ(themePokes > 0, c.pokesTheme);
    // A second flip from the store, whatever the switch shows.
    c.toggle(*vc)->setOn(!c.toggle(*vc)->isOn());
    ((*vc).*c.handler)();
    EXPECT_EQ(c.stored(), before);
    // The switch was moved by hand above, so this must bring it back in line with the store. For
    // "labels" with false stored, that means showing on.
    vc->updateDefaultUI();
    EXPECT_EQ(c.toggle(*vc)->isOn(), c.shownIsStored ? before : !before);
}

// The flags closing each row are shownIsStored, feedbackBeforeWrite and pokesTheme, in that order.
// "labels" is the one row with an inverted switch; "labels" and "haptic" play their feedback after
// the write. The names become test name suffixes, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Switches, MoreOptionSwitches,
    ::testing::Values(
        SwitchCase{"inputAtTop", [](MoreOptionVC& v) { return v.inputAtTopSwitch(); },
                   &MoreOptionVC::inputAtTopValueChanged,
                   [] { return UserDefaultsManager::shared().isInputAtBottom(); }, true, true, false},
        SwitchCase{"cursor", [](MoreOptionVC& v) { return v.inputCursorSwitch(); },
                   &MoreOptionVC::inputCursorValueChanged, [] { return UserDefaultsManager::isShowCursor(); },
                   true, true, true},
        SwitchCase{"startClear", [](MoreOptionVC& v) { return v.startWithSwitch(); },
                   &MoreOptionVC::startWithValueChanged,
                   [] { return UserDefaultsManager::isStartWithZero(); }, true, true, false},
        SwitchCase{"labels", [](MoreOptionVC& v) { return v.threeDTouchHelpSwitch(); },
                   &MoreOptionVC::threeDTouchHelpValueChanged,
                   [] { return UserDefaultsManager::is3DTouchHelpHidden(); }, false, false, true},
        SwitchCase{"rounding", [](MoreOptionVC& v) { return v.currencyRoundingSwitch(); },
                   &MoreOptionVC::currencyRoundingValueChanged,
                   [] { return UserDefaultsManager::isCurrencyRoundingEnabled(); }, true, true, true},
        SwitchCase{"haptic", [](MoreOptionVC& v) { return v.hapticSwitch(); },
                   &MoreOptionVC::hapticValueChanged, [] { return UserDefaultsManager::isHapticEnabled(); },
                   true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Zero means that no fee is stored, so it shows the default while not being a valid fee itself.
// Text is rounded to five decimals, 12.123456 giving 12.12346, and a whole number gets no trailing
// zeros.
TEST(TransactionFee, ShowsTheDefaultForNoneAndReadsOnlyWholeFiniteNumbers) {
    EXPECT_EQ(TransactionFee::text(0), "2.5 %");
    EXPECT_EQ(TransactionFee::text(12.123456), "12.12346 %");
    EXPECT_EQ(TransactionFee::text(100), "100 %");
    // A stored value that is no fee (an older version took any number) stands for the default.
    EXPECT_EQ(TransactionFee::number(-3), "2.5");
    EXPECT_EQ(TransactionFee::number(1234.5), "2.5");
    EXPECT_FALSE(TransactionFee::isValid(0));
    // 100 is still shown as itself above, so the upper limit is inclusive and anything just past
    // it fails.
    EXPECT_FALSE(TransactionFee::isValid(100.0001));
    EXPECT_TRUE(TransactionFee::isValid(0.001));
    struct Case {
        const char* typed;
        const char* separator;
        std::optional<double> read;
    };
    // parse does not check the range: -3 and 150 come back as numbers, and isValid judges them
    // separately. The whole text has to be one finite number, so a unit, a leading space, a
    // grouping point or a value too large for a double gives nullopt.
    for (const auto& c : {
             Case{"2,5", ",", 2.5},
             Case{"2.5", ".", 2.5},
             Case{"-3", ".", -3},
             Case{"150", ".", 150},
             Case{"2.5 %", ".", std::nullopt},
             Case{"1.234,5", ",", std::nullopt},
             Case{" 2.5", ".", std::nullopt},
             Case{"nan", ".", std::nullopt},
             Case{"inf", ".", std::nullopt},
             Case{"1e999", ".", std::nullopt},
             Case{"", ".", std::nullopt},
         })
        EXPECT_EQ(TransactionFee::parse(c.typed, c.separator), c.read) << c.typed;
}

// Showing the keyboard starts the edit and hiding it commits, so each keyboardWillHide below is
// the moment the typed text is read.
TEST_F(MoreOptionTest, FeeEditingDimsTheOtherRowsAndStoresWhatTheLocaleTyped) {
    locale.reset();
    // German uses a decimal comma, which is why "3,75" reads as 3.75 further down.
    locale.emplace("de_DE");
    const auto field = vc->taxTextField();
    EXPECT_EQ(field->text(), "2.5 %");
    vc->keyboardWillShow(std::nullopt);
    // The unit is stripped for editing, since text with a percent sign would not parse.
    EXPECT_EQ(field->text(), "2.5");
    int dimmed = 0;
    for (const auto& row : vc->scrollViewContents()->arrangedSubviews())
        dimmed += row->alpha() < 1 ? 1 : 0;
    // Every row but one is dimmed; the row being edited keeps full alpha.
    EXPECT_EQ(dimmed, static_cast<int>(vc->scrollViewContents()->arrangedSubviews().size()) - 1);
    field->setText("3,75");
    vc->keyboardWillHide();
    EXPECT_DOUBLE_EQ(settings->appGroupDefaults().doubleForKey("taxValue"), 3.75);
    // After the commit the field shows the formatted value again, with a point even under the
    // German locale.
    EXPECT_EQ(field->text(), "3.75 %");
    for (const auto& row : vc->scrollViewContents()->arrangedSubviews())
        EXPECT_EQ(row->alpha(), 1);

    // Text that does not read whole stores nothing and stays for the user to mend.
    vc->keyboardWillShow(std::nullopt);
    // The grouping point makes parse refuse the text, so the 3.75 from the first edit has to
    // survive.
    field->setText("1.234,5");
    vc->keyboardWillHide();
    EXPECT_DOUBLE_EQ(settings->appGroupDefaults().doubleForKey("taxValue"), 3.75);
    EXPECT_EQ(field->text(), "1.234,5");
    EXPECT_FALSE(vc->keyboardHeight());
}

// The field is announced before the keyboard, the order in which the platform delivers these
// calls.
TEST_F(MoreOptionTest, FeeFieldOutOfViewScrollsAboveTheKeyboardOnce) {
    vc->textFieldShouldBeginEditing(*vc->taxTextField());
    const double h = vc->view()->frame().height();
    // The keyboard covers the bottom 400 points: in a view 800 high its top edge would lie at y
    // 400.
    vc->keyboardWillShow(ui::Rect{0, h - 400, 320, 400});
    settle();
    ASSERT_TRUE(vc->keyboardHeight());
    EXPECT_EQ(*vc->keyboardHeight(), 400);
    EXPECT_GT(vc->scrollView()->contentOffset().y, 0);
    vc->keyboardWillHide();
    settle();
    // Compared with the remembered offset and not with 0, as hiding must return to where the user
    // was.
    EXPECT_EQ(vc->scrollView()->contentOffset().y, vc->lastOffset().y);
}

namespace {

// vc is built in the base class, before the override exists, but SetUp opens the screen
// afterwards, so opening it and every handler call run with the fake in force.
class LockTest : public MoreOptionTest {
  protected:
    std::shared_ptr<auth::FakeAuthBackend> backend = std::make_shared<auth::FakeAuthBackend>();
    foundation::Shared<auth::AuthBackend>::Override scopedBackend{backend};
    // The order matters: the backend has to answer first, so that the drain finds the work its
    // reply queued.
    void reply() {
        backend->waitUntilIdle();
        drain();
    }
};

} // namespace

TEST_F(LockTest, ChangesOnlyAfterTheCheckAndSaysWhyAFailureFailed) {
    const bool locked = UserDefaultsManager::isHidePrivateEnabled();
    // Success flips the lock.
    vc->authenticationNeededValueChanged();
    EXPECT_EQ(vc->authenticationSwitch()->isOn(), locked) << "the tap alone never moves it";
    // Nothing has been scripted yet, and the fake then answers with success.
    reply();
    EXPECT_EQ(UserDefaultsManager::isHidePrivateEnabled(), !locked);
    EXPECT_EQ(vc->authenticationSwitch()->isOn(), !locked);
    EXPECT_EQ(feedback->kinds.back(), 16);
    ASSERT_FALSE(backend->requests().empty());
    // The reason names the change asked for, taken from the state at the tap: a locked app asks to
    // "Disable".
    EXPECT_EQ(backend->requests().back().reason, locked ? "Disable" : "Enable");

    // The user's cancel: nothing said, nothing changed.
    feedback->kinds.clear();
    backend->scriptReply(-2);
    vc->authenticationNeededValueChanged();
    reply();
    EXPECT_EQ(UserDefaultsManager::isHidePrivateEnabled(), !locked);
    EXPECT_FALSE(alert());
    EXPECT_TRUE(feedback->kinds.empty());

    // No passcode on the device: the passcode check runs and its failure is shown.
    backend->setCanEvaluate(auth::AuthPolicy::deviceOwnerAuthenticationWithBiometrics,
                            auth::AuthError{-6, "no biometry"});
    backend->scriptReply(-5);
    vc->authenticationNeededValueChanged();
    reply();
    EXPECT_EQ(backend->requests().back().policy, auth::AuthPolicy::deviceOwnerAuthentication);
    EXPECT_EQ(UserDefaultsManager::isHidePrivateEnabled(), !locked);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message(), "Your user has no login password");
    // A failure that is shown plays kind 3, where a successful change plays 16.
    EXPECT_EQ(feedback->kinds.back(), 3);
}

namespace {

struct CloudCase {
    const char* name;
    // Without a status the account answers with an error instead.
    std::optional<cloud::AccountStatus> status;
    bool before;
    bool after;
    std::optional<std::string> alertMessage;
};

class CloudSwitch : public MoreOptionTest, public ::testing::WithParamInterface<CloudCase> {
  protected:
    std::shared_ptr<cloud::FakeCloudAccount> account = std::make_shared<cloud::FakeCloudAccount>();
    foundation::Shared<cloud::CloudAccount>::Override scopedAccount{account};
    // The account decides once a sync folder is chosen (without one, turning on asks for it).
    varnel_testing::ScopedEnv folder{"VARNEL_SYNC_FOLDER", (home.path() / "Sync").string()};
};

} // namespace

TEST_P(CloudSwitch, StoresTheOutcomeOfTheAccountAndTellsWhyNot) {
    const auto& c = GetParam();
    // Sets the starting state in the store directly, without running the handler under test.
    settings->appGroupDefaults().setBool(c.before, "isiCloudSyncEnabled");
    if (c.status)
        account->setStatus(*c.status);
    else
        account->setError(
            cloud::CloudError{cloud::CloudError::Code::networkUnavailable, "offline", std::nullopt});
    vc->iCloudSyncValueChanged();
    account->waitUntilIdle();
    drain();
    EXPECT_EQ(UserDefaultsManager::isiCloudSyncEnabled(), c.after);
    // The switch has to follow the outcome, not the tap.
    EXPECT_EQ(vc->iCloudSyncSwitch()->isOn(), c.after);
    // Kind 16 plays last for failures too, unlike the lock, whose shown failure ends on 3.
    EXPECT_EQ(feedback->kinds.back(), 16);
    if (c.alertMessage) {
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->message(), *c.alertMessage);
    } else {
        EXPECT_FALSE(alert());
    }
}

// Only an available account flips the setting quietly. The other rows end switched off with an
// alert, and "undetermined" shows that a failed attempt to turn it on leaves it off. "offline" is
// the text of the error set in the test body, passed through to the alert.
INSTANTIATE_TEST_SUITE_P(
    Statuses, CloudSwitch,
    ::testing::Values(
        CloudCase{"availableFlipsOff", cloud::AccountStatus::available, true, false, std::nullopt},
        CloudCase{"error", std::nullopt, true, false, "offline"},
        CloudCase{"noAccount", cloud::AccountStatus::noAccount, true, false, "No usable sync folder"},
        CloudCase{"restricted", cloud::AccountStatus::restricted, true, false, "Try again later."},
        CloudCase{"undetermined", cloud::AccountStatus::couldNotDetermine, false, false, "Try again later."}),
    [](const auto& info) { return std::string(info.param.name); });
