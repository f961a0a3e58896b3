/*
 * Carries one evaluation to a backend. The titles and the finger handler are copied into the
 * request, so they must be set before evaluatePolicy. Queries pass straight through and do not use
 * the context up.
 */
#include "platform/auth/AuthContext.hpp"

#include "platform/foundation/SerialQueue.hpp"

namespace auth {

AuthContext::AuthContext(std::shared_ptr<AuthBackend> backend) : backend_(std::move(backend)) {}

bool AuthContext::canEvaluatePolicy(AuthPolicy policy, std::optional<AuthError>* error) {
    auto refused = backend_ ? backend_->canEvaluate(policy)
                            : std::optional<AuthError>(AuthError{AuthError::invalidContext, "no backend"});
    // Written on success too, which clears an error left by an earlier call.
    if (error) *error = refused;
    return !refused;
}

BiometryType AuthContext::biometryType() {
    return backend_ ? backend_->biometryType() : BiometryType::none;
}

void AuthContext::evaluatePolicy(AuthPolicy policy, const std::string& reason, AuthBackend::Reply reply) {
    if (used_ || !backend_) {
        // Replies never come on the caller's thread.
        foundation::SerialQueue::global().async([reply = std::move(reply)] {
            reply(false, AuthError{AuthError::invalidContext, "the context was used already"});
        });
        return;
    }
    // Set before the backend is asked, so the context counts as used while the reply is pending
    // and whatever it turns out to be.
    used_ = true;
    backend_->evaluate(AuthBackend::Request{policy, reason, fallbackTitle_, cancelTitle_, fingerWaiting_},
                       std::move(reply));
}

} // namespace auth
