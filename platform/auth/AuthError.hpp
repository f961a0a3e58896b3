#pragma once
// Why a check failed, by the platform's error codes.
#include <string>

namespace auth {

struct AuthError {
    enum Code : int {
        authenticationFailed = -1,
        userCancel = -2,
        userFallback = -3,
        systemCancel = -4,
        passcodeNotSet = -5,
        biometryNotAvailable = -6,
        biometryNotEnrolled = -7,
        biometryLockout = -8,
        appCancel = -9,
        invalidContext = -10,
        notInteractive = -1004,
        // The check cannot run on this machine (a service or module missing or broken, an
        // account that cannot log in): not an answer of the user. Our own code.
        checkUnavailable = -1000,
    };

    int code = authenticationFailed;
    std::string message;

    bool operator==(const AuthError&) const = default;
};

} // namespace auth
