#pragma once
// The check in front of private bookmarks: biometrics alone, or biometrics or the device passcode,
// each operation with a new context over `auth::AuthBackend::shared()`. The callbacks run on the
// thread the backend replies on, not the main thread; callers move to the main thread themselves.
// While a fingerprint reader waits for a finger, an alert over the key window says to touch it.
#include <functional>
#include <optional>
#include <string>

#include "app/bookmarks/KTAuthErrors.hpp"

class KTBioAuthenticator {
  public:
    static constexpr const char* defaultBiometricsReason = "Authentication is needed to access your app.";
    static constexpr const char* defaultPasscodeReason = "Too many failed attempts.";

    using Success = std::function<void()>;
    using Failure = std::function<void(KTAuthErrors error)>;

    static KTBioAuthenticator& shared();

    bool canEvaluateBiometrics() const;
    // True when a check can succeed on this machine: biometrics with an enrolled finger, or a
    // passcode check that reaches its prompt. What offers to lock a bookmark asks it.
    bool canAuthenticate() const;
    // An empty reason takes the default; a given title is set even when empty.
    void authenticateWithBiometrics(const std::string& reason, std::optional<std::string> fallbackTitle,
                                    std::optional<std::string> cancelTitle, Success success,
                                    Failure failure) const;
    void authenticateWithPasscode(const std::string& reason, std::optional<std::string> cancelTitle,
                                  Success success, Failure failure) const;
    bool isFaceIDDevice() const;
    bool isTouchIDDevice() const;
};
