/*
 * Routes each request by policy: biometrics-only goes to the fingerprint client, while other
 * policies go unchanged to the passcode backend, which then answers through the caller's reply
 * itself.
 */
#include "platform/auth/FprintdAuthBackend.hpp"

namespace auth {

FprintdAuthBackend::FprintdAuthBackend(FprintdClient client, std::shared_ptr<AuthBackend> passcode)
    : client_(std::move(client)), passcode_(std::move(passcode)) {}

std::optional<AuthError> FprintdAuthBackend::canEvaluate(AuthPolicy policy) {
    if (policy == AuthPolicy::deviceOwnerAuthenticationWithBiometrics) return client_.availability();
    return passcode_->canEvaluate(policy);
}

BiometryType FprintdAuthBackend::biometryType() {
    return client_.hasReader() ? BiometryType::touchID : BiometryType::none;
}

void FprintdAuthBackend::evaluate(const Request& request, Reply reply) {
    if (request.policy != AuthPolicy::deviceOwnerAuthenticationWithBiometrics)
        return passcode_->evaluate(request, std::move(reply));
    // Verification blocks until a finger or a timeout, so it runs on the queue; no failure becomes
    // reply(true, none).
    queue_.async([this, waiting = request.fingerWaiting, reply = std::move(reply)] {
        auto failure = client_.verify(waiting);
        reply(!failure, failure);
    });
}

} // namespace auth
