/*
 * Runs identity checks by building a context, giving it the caller's titles and handing it to one
 * shared evaluation step, which turns the reply into a success call or a failure case. The
 * questions about what the machine can do use contexts of their own, so asking them leaves a
 * running check alone. No state is kept between calls.
 */
#include "app/bookmarks/KTBioAuthenticator.hpp"

#include "app/bookmarks/FingerprintNotice.hpp"

#include "platform/auth/AuthContext.hpp"
#include "platform/foundation/Shared.hpp"

namespace {

// Made for each call, so titles and a waiting handler set for one check don't carry over to the
// next; the backend behind them is shared.
auth::AuthContext newContext() {
    return auth::AuthContext(foundation::Shared<auth::AuthBackend>::get());
}

// Both authenticate methods end here. The callbacks move into the reply closure, and either may be
// empty: an empty one is skipped and the outcome goes unreported.
void evaluate(auth::AuthContext& context, auth::AuthPolicy policy, const std::string& reason,
              KTBioAuthenticator::Success success, KTBioAuthenticator::Failure failure) {
    context.evaluatePolicy(policy, reason,
                           [success = std::move(success),
                            failure = std::move(failure)](bool ok, std::optional<auth::AuthError> error) {
                               if (ok) {
                                   if (success) success();
                                   return;
                               }
                               // A failure without an error is still a failure.
                               const int code = error ? error->code : auth::AuthError::authenticationFailed;
                               if (failure) failure(KTAuthErrorsFromCode(code));
                           });
}

} // namespace

KTBioAuthenticator& KTBioAuthenticator::shared() {
    return foundation::Shared<KTBioAuthenticator>::ref();
}

// Biometrics are asked about first; the wider policy is tried only when they can't be used.
bool KTBioAuthenticator::canAuthenticate() const {
    return canEvaluateBiometrics() ||
           newContext().canEvaluatePolicy(auth::AuthPolicy::deviceOwnerAuthentication);
}

// Counts as available only when the policy is accepted and no error was filled in.
bool KTBioAuthenticator::canEvaluateBiometrics() const {
    auto context = newContext();
    std::optional<auth::AuthError> error;
    return context.canEvaluatePolicy(auth::AuthPolicy::deviceOwnerAuthenticationWithBiometrics, &error) &&
           !error;
}

void KTBioAuthenticator::authenticateWithBiometrics(const std::string& reason,
                                                    std::optional<std::string> fallbackTitle,
                                                    std::optional<std::string> cancelTitle, Success success,
                                                    Failure failure) const {
    auto context = newContext();
    // Without a value the setter isn't called and the context keeps its own title.
    if (fallbackTitle) context.setLocalizedFallbackTitle(std::move(fallbackTitle));
    if (cancelTitle) context.setLocalizedCancelTitle(std::move(cancelTitle));
    const std::string shown = reason.empty() ? defaultBiometricsReason : reason;
    // Set before the evaluation starts, since the reader may begin waiting at once. The alert and
    // the check get the same text, the default included.
    context.setFingerWaitingHandler(FingerprintNotice::handler(shown));
    evaluate(context, auth::AuthPolicy::deviceOwnerAuthenticationWithBiometrics, shown, std::move(success),
             std::move(failure));
}

void KTBioAuthenticator::authenticateWithPasscode(const std::string& reason,
                                                  std::optional<std::string> cancelTitle, Success success,
                                                  Failure failure) const {
    auto context = newContext();
    if (cancelTitle) context.setLocalizedCancelTitle(std::move(cancelTitle));
    evaluate(context, auth::AuthPolicy::deviceOwnerAuthentication,
             reason.empty() ? defaultPasscodeReason : reason, std::move(success), std::move(failure));
}

bool KTBioAuthenticator::isFaceIDDevice() const {
    return newContext().biometryType() == auth::BiometryType::faceID;
}

bool KTBioAuthenticator::isTouchIDDevice() const {
    return newContext().biometryType() == auth::BiometryType::touchID;
}
