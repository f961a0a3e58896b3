#pragma once
// One check's context, used for one operation: the button titles it shows and the policy it
// evaluates, through a backend.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/auth/AuthBackend.hpp"

namespace auth {

class AuthContext {
  public:
    explicit AuthContext(std::shared_ptr<AuthBackend> backend);

    void setLocalizedFallbackTitle(std::optional<std::string> title) { fallbackTitle_ = std::move(title); }
    void setLocalizedCancelTitle(std::optional<std::string> title) { cancelTitle_ = std::move(title); }
    const std::optional<std::string>& localizedFallbackTitle() const { return fallbackTitle_; }
    const std::optional<std::string>& localizedCancelTitle() const { return cancelTitle_; }
    // Told while a fingerprint reader waits for a finger (see AuthBackend::Request).
    void setFingerWaitingHandler(std::function<void(bool waiting)> handler) {
        fingerWaiting_ = std::move(handler);
    }

    // True when the policy can be evaluated; else false with the reason in `error` when given.
    bool canEvaluatePolicy(AuthPolicy policy, std::optional<AuthError>* error = nullptr);
    BiometryType biometryType();
    // Evaluates once; a second evaluation of the same context fails with invalidContext.
    void evaluatePolicy(AuthPolicy policy, const std::string& reason, AuthBackend::Reply reply);

  private:
    std::shared_ptr<AuthBackend> backend_;
    std::optional<std::string> fallbackTitle_;
    std::optional<std::string> cancelTitle_;
    std::function<void(bool)> fingerWaiting_;
    bool used_ = false;
};

} // namespace auth
