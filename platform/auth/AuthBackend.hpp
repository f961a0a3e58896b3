#pragma once
// Where checks of the device owner's identity are carried out. A backend answers whether it can
// evaluate a policy, and evaluates one, replying once on a thread of its own (never the caller's,
// never necessarily the main thread). Anything a backend cannot establish is a failure: it fails
// closed.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/auth/AuthError.hpp"
#include "platform/auth/AuthPolicy.hpp"

namespace auth {

class AuthBackend {
  public:
    struct Request {
        AuthPolicy policy = AuthPolicy::deviceOwnerAuthentication;
        std::string reason;
        // Button titles; absent means the system's own.
        std::optional<std::string> fallbackTitle;
        std::optional<std::string> cancelTitle;
        // Told, on the backend's thread, when a reader starts waiting for a finger (true) and
        // when it stops (false), so the interface can say to touch it. May be empty.
        std::function<void(bool waiting)> fingerWaiting = {};
    };
    // Success, or the error.
    using Reply = std::function<void(bool success, std::optional<AuthError> error)>;

    virtual ~AuthBackend() = default;

    // None when the policy can be evaluated, else why not.
    virtual std::optional<AuthError> canEvaluate(AuthPolicy policy) = 0;
    virtual BiometryType biometryType() = 0;
    virtual void evaluate(const Request& request, Reply reply) = 0;

    // The process's backend (PAM); tests install another with foundation::Shared<AuthBackend>::Override.
    static AuthBackend& shared();
    static std::shared_ptr<AuthBackend> makeShared();
};

} // namespace auth
