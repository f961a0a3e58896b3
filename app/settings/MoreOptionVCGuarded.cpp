// The two switches of the more-options screen that guard something outside the settings: the
// private lock behind the owner's identity check, and the cloud sync behind the account's status.
#include "app/bookmarks/KTBioAuthenticator.hpp"
#include "app/bookmarks/QuondelCloudKitSyncer.hpp"
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/settings/MoreOptionVC.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/AlertController.hpp"

namespace {

// What the account's answer does: the alert (title, message) if any, and the value to store
// (none: unchanged).
struct CloudOutcome {
    std::optional<std::pair<std::string, std::string>> alert;
    std::optional<bool> stored;
};

// Turns the account's answer into a decision without touching the screen or the store. Only an
// available account flips the value: with sync off, previous is false and true is stored; with
// sync on, false is stored. An error, a missing status or an unusable account stores false
// whatever the value was, so sync ends up off.
CloudOutcome cloudOutcome(std::optional<cloud::AccountStatus> status,
                          const std::optional<cloud::CloudError>& error, bool previous) {
    using cloud::AccountStatus;
    if (error || !status) {
        // The error's own message becomes the body; when only the status is missing, the body
        // stays empty.
        return {std::pair{foundation::T("Try again later."), error ? error->message : std::string()}, false};
    }
    switch (*status) {
    case AccountStatus::available:
        return {std::nullopt, !previous};
    case AccountStatus::noAccount:
        return {std::pair{foundation::T("Sorry"), foundation::T("iCloud - not logged in")}, false};
    case AccountStatus::couldNotDetermine:
    case AccountStatus::restricted:
    case AccountStatus::temporarilyUnavailable:
        return {std::pair{foundation::T("Sorry"), foundation::T("Try again later.")}, false};
    }
    // Reached only by a status outside the cases above, since each of them returns. The stored
    // value is left as it was.
    return {std::pair{foundation::T("Sorry"), foundation::T("Unknown State.")}, std::nullopt};
}

} // namespace

void MoreOptionVC::showOkayAlert(const std::string& title, const std::string& message) {
    auto alert = std::make_shared<ui::AlertController>(title, message, ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction(foundation::T("Okay"), ui::AlertAction::Style::defaultStyle));
    present(alert, true);
}

// Starts the identity check and returns; the lock itself changes later, in
// authenticationSucceeded.
void MoreOptionVC::authenticationNeededValueChanged() {
    const bool locked = UserDefaultsManager::isHidePrivateEnabled();
    // The tap has already moved the switch, so it is put back to the stored value while the check
    // is pending.
    if (auto s = authenticationSwitch()) s->setOn(locked);
    // Names what the owner is about to approve: a lock that is on gives "Disable", one that is off
    // gives "Enable".
    const std::string reason = foundation::T(locked ? "Disable" : "Enable");
    // The screen may be closed before the check replies. A weak pointer lets it go, and the reply
    // then does nothing.
    std::weak_ptr<ui::ViewController> weak = selfController();
    auto success = [weak] {
        foundation::dispatchMain([weak] {
            if (auto s = std::dynamic_pointer_cast<MoreOptionVC>(weak.lock())) s->authenticationSucceeded();
        });
    };
    auto failure = [weak](KTAuthErrors error) {
        foundation::dispatchMain([weak, error] {
            if (auto s = std::dynamic_pointer_cast<MoreOptionVC>(weak.lock())) s->authenticationFailed(error);
        });
    };
    auto& authenticator = KTBioAuthenticator::shared();
    // Biometrics are used when the device can evaluate them, otherwise the passcode; both end in
    // the same two callbacks.
    if (authenticator.canEvaluateBiometrics())
        authenticator.authenticateWithBiometrics(reason, std::string(), std::string(), success, failure);
    else
        authenticator.authenticateWithPasscode(reason, std::string(), success, failure);
}

void MoreOptionVC::authenticationSucceeded() {
    // Flips the value as stored now, not the switch's position, which was reset before the check.
    // Off becomes on, and the switch below is then set from the new value.
    UserDefaultsManager::setIsHidePrivateEnabled(!UserDefaultsManager::isHidePrivateEnabled());
    pokeTheme();
    FeedbackManager::shared().play(16);
    if (auto s = authenticationSwitch()) s->setOn(UserDefaultsManager::isHidePrivateEnabled());
}

// The stored lock is not touched. A cancel by the user or the system passes without an alert; any
// other error is shown with its message.
void MoreOptionVC::authenticationFailed(KTAuthErrors error) {
    if (error != KTAuthErrors::userCancel && error != KTAuthErrors::systemCancel) {
        showOkayAlert(std::string(), message(error));
        FeedbackManager::shared().play(3);
    }
    pokeTheme();
    // Set from the store again, so the switch shows the unchanged lock however the check ended.
    if (auto s = authenticationSwitch()) s->setOn(UserDefaultsManager::isHidePrivateEnabled());
}

void MoreOptionVC::iCloudSyncValueChanged() {
    std::weak_ptr<ui::ViewController> weak = selfController();
    // The previous value is read when the reply arrives, not at the tap, so the flip starts from
    // what is stored at that moment.
    cloud::CloudAccount::shared().accountStatus(
        QuondelCloudKitSyncer::containerIdentifier,
        [weak](std::optional<cloud::AccountStatus> status, std::optional<cloud::CloudError> error) {
            // Decided and stored here, on the account's thread; the interface work on the main loop.
            const auto outcome = cloudOutcome(status, error, UserDefaultsManager::isiCloudSyncEnabled());
            // Written before the main-loop work is queued, so setupSync and the switch come after
            // the new value is in place. No value means the setting stays as it was.
            if (outcome.stored)
                UserDefaultsManager::shared().appGroupDefaults().setBool(*outcome.stored,
                                                                         "isiCloudSyncEnabled");
            foundation::dispatchMain([weak, outcome] {
                auto s = std::dynamic_pointer_cast<MoreOptionVC>(weak.lock());
                if (s && outcome.alert) s->showOkayAlert(outcome.alert->first, outcome.alert->second);
                // Outside the checks on the screen, so the sync is set up for the new value even
                // if the screen has been closed meanwhile.
                QuondelCloudKitSyncer::shared().setupSync();
                if (s)
                    if (auto toggle = s->iCloudSyncSwitch())
                        toggle->setOn(UserDefaultsManager::isiCloudSyncEnabled());
                FeedbackManager::shared().play(16);
            });
        });
}
