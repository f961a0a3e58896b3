/*
 * Puts the flag that hides private bookmarks behind an identity prompt. `toggle` picks the prompt
 * and passes it two callbacks, which move their work to the main run loop; `relock` needs no
 * prompt because it can only hide.
 */
#include "app/bookmarks/BookmarkPrivacyLock.hpp"

#include "app/bookmarks/KTBioAuthenticator.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringTable.hpp"

void BookmarkPrivacyLock::toggle(const Handlers& handlers) {
    const bool hidden = UserDefaultsManager::isHidePrivateEnabled();
    // The prompt names the change about to happen, so a hidden list asks in order to "Show".
    const std::string reason = foundation::T(hidden ? "Show" : "Hide");
    auto success = [handlers] {
        foundation::dispatchMain([handlers] {
            UserDefaultsManager::setIsHidePrivateEnabled(!UserDefaultsManager::isHidePrivateEnabled());
            auto& settings = UserDefaultsManager::shared();
            settings.setThemeModeSelected(settings.themeModeSelected());
            if (handlers.changed) handlers.changed();
        });
    };
    auto failure = [handlers](KTAuthErrors error) {
        // Leaves before anything is dispatched, so `failed` is not called.
        if (error == KTAuthErrors::userCancel) return;
        foundation::dispatchMain([handlers, error] {
            if (handlers.failed) handlers.failed(alertMessage(error));
        });
    };
    auto& authenticator = KTBioAuthenticator::shared();
    if (authenticator.canEvaluateBiometrics())
        authenticator.authenticateWithBiometrics(reason, std::string(), std::string(), success, failure);
    else
        authenticator.authenticateWithPasscode(reason, std::string(), success, failure);
}

void BookmarkPrivacyLock::relock() {
    // Writes only when the flag is off; a repeated call leaves the setting untouched.
    if (!UserDefaultsManager::isHidePrivateEnabled()) UserDefaultsManager::setIsHidePrivateEnabled(true);
}
